#pragma once
// The ad service used when remote configuration says "AD_Source" 1: it drives the ad-mediation SDK
// through a rewarded unit and an interstitial unit.
#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "services/AdServiceBase.h"
#include "services/MediationInterstitial.h"
#include "services/MediationRewarded.h"

namespace Brawler {

/// The SDK key and the two ad-unit ids, from "Settings/Mediation.json".
struct MediationSettings {
  static constexpr const char* AssetPath = "Settings/Mediation.json";
  std::string sdkKey;
  std::string rewardedAdUnitId = "rewarded";
  std::string interstitialAdUnitId = "interstitial";

  template <class V>
  void Fields(V& v) {
    v("sdkKey", sdkKey);
    v("rewardedAdUnitId", rewardedAdUnitId);
    v("interstitialAdUnitId", interstitialAdUnitId);
  }
  static MediationSettings Load();
};

class MediationAdService : public AdServiceBase {
 public:
  explicit MediationAdService(MediationSettings settings = MediationSettings::Load());

  std::unique_ptr<MediationRewarded> reward;
  std::unique_ptr<MediationInterstitial> inter;

  void Init() override;
  bool IsPlacementReady(const std::string& placement) override;
  /// Routes by the placement's kind to the rewarded or the interstitial unit.
  void LoadAd(const std::string& placement) override;
  void ShowAd(const std::string& placement) override;

  const MediationSettings& settings() const { return settings_; }

 private:
  static engine::Routine StartUp(std::weak_ptr<MediationAdService> self);

  MediationSettings settings_;
};

}  // namespace Brawler
