#pragma once
// What both ad services share: the gates of the three show operations, the arming of video
// buttons, the remembered callback and placement, the completion steps, a second show refused
// while an ad is on screen, and the schedule of load retries.
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "services/IADSService.h"

namespace Brawler {

class AdServiceBase : public IADSService, public std::enable_shared_from_this<AdServiceBase> {
 public:
  /// The placement of the rewarded or after-battle video being shown; empty when none.
  std::string currentRewardedVideoPlacement;
  /// The callback of the ad being shown; empty when none.
  AdCallback callbackPlacement;

  void ShowWinRvVideo(AdCallback callback, WinVideoPlacement placement, bool story) override;
  void ShowFleeVideo(AdCallback callback, InterstitialPlacement placement, bool story) override;
  void ShowVideoForReward(AdCallback callback, RewardedPlacement placement) override;
  void SetupButton(engine::Button* button, const std::string& placement, AdCallback callbackAd,
                   AdCallback callbackFailAd, AdCallback noInet, engine::Component* host = nullptr) override;

  /// Runs the remembered callback, if any, sends the reward-received ad event for `placementID`
  /// and forgets callback and placement.
  void RemoveWithCallback(const std::string& placementID);
  /// Sends the show event of the remembered rewarded placement with the time since its show.
  void HandleRewardedAdClosed();
  void HandleRewardedAdOpening(const std::string& placement);
  void RemoveCallback();

  /// An ad has been handed to the network and has not ended yet.
  bool adOnScreen() const { return adOnScreen_; }

  /// Runs the remembered callback (forgotten first) and sends the reward-received event.
  void RunRememberedCallback(const std::string& placementID);
  void ForgetCallbackAndPlacement();
  /// The ad on screen has ended or failed to show.
  void AdLeftScreen() { adOnScreen_ = false; }
  /// The end of an ad that ran: the roulette's count and the pacing timer.
  static void CountFinishedAd();

  /// Seconds before the retry after `attempt` failed loads in a row: 2, 4, 8 ... 64, 64 ...
  static float RetryDelay(int attempt);
  /// After this many failed loads in a row no retry is scheduled; the next request asks again.
  static constexpr int MaxRetryAttempts = 10;

 protected:
  /// The remote configuration switched advertising off (the fallback service with "AD_Source" 0).
  virtual bool AdsSwitchedOff() const { return false; }
  /// In the skip branch of the after-battle video: the callback before the input gate opens.
  virtual bool CallbackBeforeInputOnSkip() const { return false; }
  virtual void LoadAd(const std::string& placement) = 0;
  virtual void ShowAd(const std::string& placement) = 0;

 private:
  bool RefusedWhileOnScreen(const std::string& placement, const AdCallback& callback, bool continuesFlow);
  void Show(const std::string& placement, AdCallback callback);
  static engine::Routine ArmButton(std::weak_ptr<AdServiceBase> self, engine::Ref<engine::Button> button,
                                   std::string placement, AdCallback callbackAd, AdCallback callbackFailAd,
                                   AdCallback noInet);
  static void Arm(engine::Button* button, const AdCallback& callbackAd);

  bool adOnScreen_ = false;
};

}  // namespace Brawler
