#pragma once
// The ad front end's service until remote configuration has answered: it has no ad, so every
// placement is not ready, rewarded videos grant nothing, and interstitial flows go on at once.
// A button armed meanwhile shows its not-ready look and is armed again by the chosen service.
#include "services/IADSService.h"

namespace Brawler {

class NoAdService : public IADSService {
 public:
  void Init() override {}
  void ShowWinRvVideo(AdCallback callback, WinVideoPlacement placement, bool story) override;
  void ShowFleeVideo(AdCallback callback, InterstitialPlacement placement, bool story) override;
  void ShowVideoForReward(AdCallback callback, RewardedPlacement placement) override;
  bool IsPlacementReady(const std::string&) override { return false; }
  void SetupButton(engine::Button* button, const std::string& placement, AdCallback callbackAd,
                   AdCallback callbackFailAd, AdCallback noInet, engine::Component* host = nullptr) override;
};

}  // namespace Brawler
