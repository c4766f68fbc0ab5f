#pragma once

#include "services/MediationUnit.h"

namespace Brawler {

/// The mediation service's interstitial unit.
class MediationInterstitial : public MediationUnit {
 public:
  using MediationUnit::MediationUnit;

  /// Subscribes the unit's six event handlers and requests the first load.
  void InitializeInterstitialAds();
  void LoadInterstitial() { RequestLoad(); }
  bool IsReady() const override;
  void ShowAd(const std::string& placement) override;

 private:
  void LoadNow() override;
  bool rewardedUnit() const override { return false; }
  void OnDisplayed();
  void OnDisplayFailed();
  void OnHidden();
};

}  // namespace Brawler
