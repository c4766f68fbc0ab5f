/*
 * Decides for each ad request whether to show, skip or refuse it, and keeps the callback of the ad
 * on screen until it ends. The three show operations refuse a second ad, close the interface
 * input, check their gates, then either hand the ad over through Show or open the input again.
 * Derived services supply LoadAd, ShowAd and readiness, and report back through the completion
 * methods. Those share callbackPlacement and currentRewardedVideoPlacement, so the order in which
 * they are called matters. SetupButton is separate: it arms a button once its placement is ready.
 */
#include "services/AdServiceBase.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/ui/Button.h"
#include "services/AdHooks.h"
#include "services/AnalyticsController.h"
#include "services/PlacementText.h"
#include "services/ServiceContext.h"

namespace Brawler {

// The clamp caps the wait and keeps the shift valid for any attempt: 3 gives 8 seconds, 6 and 9
// both give 64.
float AdServiceBase::RetryDelay(int attempt) { return static_cast<float>(1 << std::clamp(attempt, 0, 6)); }

// Returns true when the caller must stop. `continuesFlow` is false for rewarded placements, where
// running the callback would grant a reward for an ad nobody watched.
bool AdServiceBase::RefusedWhileOnScreen(const std::string& placement, const AdCallback& callback, bool continuesFlow) {
  if (!adOnScreen_) return false;
  engine::Log::Info("ads: " + placement + " refused, an ad is already on screen");
  // The ad on screen keeps its callback; a flow that only waits for an interstitial goes on.
  if (continuesFlow && callback) callback();
  return true;
}

void AdServiceBase::Show(const std::string& placement, AdCallback callback) {
  // Callback and flag are set before ShowAd, so an ad that ends or fails at once already finds
  // them. The flag stays set until AdLeftScreen; until then every further show is refused.
  callbackPlacement = std::move(callback);
  adOnScreen_ = true;
  ShowAd(placement);
}

void AdServiceBase::ShowWinRvVideo(AdCallback callback, WinVideoPlacement placement, bool story) {
  const std::string text = ToString(placement);
  if (RefusedWhileOnScreen(text, callback, !IsRewardedPlacement(text))) return;
  AdHooks::EnableInput(false);
  ServiceContext::CheckConnection();
  // `story` lifts the first three gates but not the last two. Without it, 4 wins still skip the ad
  // and 5 let it through. A skip runs the callback, so the flow goes on as if the ad had been
  // shown.
  const bool skip = (ServiceContext::SessionType() == GameSessionType::StoryMode1 && !story) ||
                    (ServiceContext::NoAds() && !story) || (ServiceContext::WinCountForAds() <= 4 && !story) ||
                    !ServiceContext::HasInet() || AdsSwitchedOff();
  if (skip) {
    if (CallbackBeforeInputOnSkip()) {
      if (callback) callback();
      AdHooks::EnableInput(true);
    } else {
      AdHooks::EnableInput(true);
      if (callback) callback();
    }
    return;
  }
  if (IsPlacementReady(text)) {
    AdHooks::AdStarted();
    Show(text, std::move(callback));
    currentRewardedVideoPlacement = text;
    if (auto* service = ServiceContext::AnalyticsService()) service->StartTimer(text);
  } else {
    // Not ready: the callback is dropped here, unlike in ShowFleeVideo, and the load serves a
    // later request.
    AdHooks::EnableInput(true);
    LoadAd(text);
    if (auto* analytics = ServiceContext::Analytics()) analytics->LogAdErrorRewarded(text);
  }
}

void AdServiceBase::ShowFleeVideo(AdCallback callback, InterstitialPlacement placement, bool story) {
  const std::string text = ToString(placement);
  if (RefusedWhileOnScreen(text, callback, true)) return;
  AdHooks::EnableInput(false);
  ServiceContext::CheckConnection();
  // NoAds skips here even with `story`, which lifts only the win count gate.
  const bool skip = ServiceContext::NoAds() || (ServiceContext::WinCountForAds() <= 4 && !story) ||
                    !ServiceContext::HasInet() || AdsSwitchedOff();
  if (skip) {
    AdHooks::EnableInput(true);
    if (callback) callback();
    return;
  }
  if (IsPlacementReady(text)) {
    Show(text, std::move(callback));
    AdHooks::AdStarted();
    if (auto* analytics = ServiceContext::Analytics()) analytics->HandleInterstitialOpened(text);
  } else {
    AdHooks::EnableInput(true);
    // The flow goes on at once without the ad; the load that follows is for the next request.
    if (callback) callback();
    LoadAd(text);
    if (auto* analytics = ServiceContext::Analytics()) analytics->LogAdErrorInterstitial(text);
  }
}

void AdServiceBase::ShowVideoForReward(AdCallback callback, RewardedPlacement placement) {
  const std::string text = ToString(placement);
  if (RefusedWhileOnScreen(text, callback, false)) return;
  AdHooks::EnableInput(false);
  ServiceContext::CheckConnection();
  // Neither NoAds nor the win count matters, since the player asked for this ad. The callback is
  // not run on failure, because it stands for the reward.
  if (!ServiceContext::HasInet() || AdsSwitchedOff()) {
    AdHooks::EnableInput(true);
    AdHooks::OpenNoInternet();
    return;
  }
  if (IsPlacementReady(text)) {
    AdHooks::AdStarted();
    Show(text, std::move(callback));
    currentRewardedVideoPlacement = text;
    if (auto* service = ServiceContext::AnalyticsService()) service->StartTimer(text);
  } else {
    AdHooks::EnableInput(true);
    LoadAd(text);
    if (auto* analytics = ServiceContext::Analytics()) analytics->LogAdErrorRewarded(text);
  }
}

void AdServiceBase::SetupButton(engine::Button* button, const std::string& placement, AdCallback callbackAd,
                                AdCallback callbackFailAd, AdCallback noInet, engine::Component* host) {
  if (!button) return;
  button->gameObject()->SetActive(true);
  // The runner carries the coroutine, so a host lets the wait run on a component other than the
  // button. The button is activated above, before this check, as it may be its own runner.
  engine::Component* runner = host ? host : button;
  if (!runner->isActiveAndEnabled()) {
    engine::Log::Info("ads: the button for " + placement + " cannot be armed, its host is switched off");
    return;
  }
  // The coroutine gets only a weak pointer to the service, which must be owned by a shared_ptr;
  // otherwise the pointer is empty and the button is never armed.
  runner->StartCoroutine(ArmButton(weak_from_this(), engine::Ref<engine::Button>(button), placement,
                                   std::move(callbackAd), std::move(callbackFailAd), std::move(noInet)));
}

void AdServiceBase::Arm(engine::Button* button, const AdCallback& callbackAd) {
  button->setInteractable(true);
  // Setting up the same button again must not stack listeners, or one click would ask for several
  // ads. Listeners added elsewhere go too.
  button->onClick.RemoveAllListeners();
  if (callbackAd) button->onClick.AddListener([callbackAd] { callbackAd(); });
}

engine::Routine AdServiceBase::ArmButton(std::weak_ptr<AdServiceBase> weak, engine::Ref<engine::Button> button,
                                         std::string placement, AdCallback callbackAd, AdCallback callbackFailAd,
                                         AdCallback noInet) {
  ServiceContext::CheckConnection();
  if (!ServiceContext::HasInet()) {
    co_await engine::NextFrame();
    if (noInet) noInet();
    co_return;
  }
  {
    // The strong pointer lives only in this block, so the long wait below does not keep the
    // service alive.
    auto self = weak.lock();
    if (!self || !button) co_return;
    if (self->IsPlacementReady(placement) && !self->AdsSwitchedOff()) {
      Arm(button.get(), callbackAd);
      co_return;
    }
    button->setInteractable(false);
    if (callbackFailAd) callbackFailAd();
    self->LoadAd(placement);
    // With advertising off there is nothing to wait for, and the button stays disabled.
    if (self->AdsSwitchedOff()) co_return;
  }
  // A named predicate: a capturing lambda made inside the co_await expression would be destroyed
  // twice by GCC 12.
  std::function<bool()> readyOrGone = [weak, placement] {
    auto self = weak.lock();
    // Also true once the service is gone, as the wait would otherwise never end.
    return !self || self->IsPlacementReady(placement);
  };
  co_await engine::Until(readyOrGone);
  // Either may have been destroyed during the wait, so both are checked again.
  if (weak.expired() || !button) co_return;
  Arm(button.get(), callbackAd);
}

void AdServiceBase::RunRememberedCallback(const std::string& placementID) {
  if (!callbackPlacement) return;
  // Moved to a local and cleared first, so a second report of the same ad's end finds nothing and
  // cannot reward twice. The callback may also start another show without destroying the function
  // that is running.
  AdCallback callback = std::move(callbackPlacement);
  callbackPlacement = nullptr;
  callback();
  if (auto* analytics = ServiceContext::Analytics()) analytics->LogUserEarnedReward(placementID);
}

void AdServiceBase::ForgetCallbackAndPlacement() {
  callbackPlacement = nullptr;
  currentRewardedVideoPlacement.clear();
}

void AdServiceBase::RemoveWithCallback(const std::string& placementID) {
  if (!callbackPlacement) return;
  RunRememberedCallback(placementID);
  ForgetCallbackAndPlacement();
}

void AdServiceBase::HandleRewardedAdClosed() {
  // Needs the placement name, so it must run before ForgetCallbackAndPlacement or no event is
  // sent. The name is left in place, and the time is 0 without an analytics service.
  if (currentRewardedVideoPlacement.empty()) return;
  auto* service = ServiceContext::AnalyticsService();
  const long long elapsed = service ? service->StopTimer(currentRewardedVideoPlacement) : 0;
  if (auto* analytics = ServiceContext::Analytics())
    analytics->SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::RewardedVideo,
                           currentRewardedVideoPlacement, elapsed);
}

void AdServiceBase::HandleRewardedAdOpening(const std::string& placement) {
  currentRewardedVideoPlacement = placement;
  if (auto* service = ServiceContext::AnalyticsService()) service->StartTimer(placement);
}

void AdServiceBase::RemoveCallback() {
  // Once RunRememberedCallback has taken the callback this does nothing, which leaves the
  // placement for HandleRewardedAdClosed.
  if (callbackPlacement) ForgetCallbackAndPlacement();
}

// Does not clear the on-screen flag; AdLeftScreen is a separate step.
void AdServiceBase::CountFinishedAd() {
  AdHooks::AdFinished();
  ServiceContext::ResetAdTimer();
}

}  // namespace Brawler
