#pragma once

#include "services/MediationUnit.h"

namespace Brawler {

/// The mediation service's rewarded-video unit.
class MediationRewarded : public MediationUnit {
 public:
  using MediationUnit::MediationUnit;

  /// Subscribes the unit's eight event handlers and requests the first load.
  void InitializeRewardedAds();
  void LoadRewardedAd() { RequestLoad(); }
  bool IsReady() const override;
  void ShowAd(const std::string& placement) override;

 private:
  void LoadNow() override;
  bool rewardedUnit() const override { return true; }
  void OnLoaded();
  void OnLoadFailed();
  void OnDisplayFailed();
  void OnHidden();
  void OnRewardReceived();
};

}  // namespace Brawler
