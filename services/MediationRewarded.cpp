/*
 * Runs the rewarded side of the mediation service: it subscribes to the SDK's events, then loads,
 * shows and reloads one ad unit. The player's reward hangs on the reward event alone; closing the
 * video or failing to display it only clears the screen state, requests another ad and enables
 * input.
 */
#include "services/MediationRewarded.h"

#include "platform/services/MediationSdk.h"
#include "services/AdHooks.h"
#include "services/MediationAdService.h"

namespace Brawler {

void MediationRewarded::InitializeRewardedAds() {
  engine::MediationSdk* sdk = Sdk();
  if (!sdk) return;
  auto& events = sdk->rewarded;
  // Handlers reach the unit through its service, which may be gone by the time an event comes.
  auto on = [weak = owner, id = _adUnitId](void (MediationRewarded::*handler)()) {
    // The id check is needed because the event carries the unit it concerns; events for other ids
    // are ignored.
    return [weak, id, handler](const std::string& unit) {
      auto service = weak.lock();
      if (service && service->reward && unit == id) (service->reward.get()->*handler)();
    };
  };
  // Failure events bring an additional integer, which is dropped so that the handlers can share
  // one signature.
  auto onFailure = [weak = owner, id = _adUnitId](void (MediationRewarded::*handler)()) {
    return [weak, id, handler](const std::string& unit, int) {
      auto service = weak.lock();
      if (service && service->reward && unit == id) (service->reward.get()->*handler)();
    };
  };
  events.loaded.Add(on(&MediationRewarded::OnLoaded));
  events.loadFailed.Add(onFailure(&MediationRewarded::OnLoadFailed));
  events.displayed.Add([](const std::string&) {});
  events.clicked.Add([](const std::string&) {});
  events.revenuePaid.Add([](const std::string&) {});
  events.hidden.Add(on(&MediationRewarded::OnHidden));
  events.displayFailed.Add(onFailure(&MediationRewarded::OnDisplayFailed));
  events.rewardReceived.Add(on(&MediationRewarded::OnRewardReceived));
  // Comes last so that the first load's outcome already has its handlers.
  LoadRewardedAd();
}

void MediationRewarded::LoadNow() {
  if (engine::MediationSdk* sdk = Sdk()) sdk->LoadRewardedAd(_adUnitId);
}

bool MediationRewarded::IsReady() const {
  engine::MediationSdk* sdk = Sdk();
  // With no SDK the unit simply counts as not ready.
  return sdk && sdk->IsRewardedAdReady(_adUnitId);
}

void MediationRewarded::ShowAd(const std::string& placement) {
  if (engine::MediationSdk* sdk = Sdk()) sdk->ShowRewardedAd(_adUnitId, placement);
}

void MediationRewarded::OnLoaded() { Loaded(); }

void MediationRewarded::OnLoadFailed() { Retry(); }

// The remembered callback is not run here, because a video that never appeared earns no reward.
void MediationRewarded::OnDisplayFailed() {
  auto service = owner.lock();
  if (service) service->AdLeftScreen();
  LoadRewardedAd();
  AdHooks::EnableInput(true);
}

void MediationRewarded::OnHidden() {
  // A video closed before its reward runs no callback.
  auto service = owner.lock();
  if (service) service->AdLeftScreen();
  LoadRewardedAd();
  AdHooks::EnableInput(true);
}

// The only handler that runs the remembered callback. The callback comes first, and the service
// forgets it and the placement afterwards.
void MediationRewarded::OnRewardReceived() {
  auto service = owner.lock();
  // With the service gone there is no callback to run, so nothing is counted or loaded either.
  if (!service) return;
  service->RunRememberedCallback(placementId);
  service->HandleRewardedAdClosed();
  service->ForgetCallbackAndPlacement();
  AdServiceBase::CountFinishedAd();
  LoadRewardedAd();
  AdHooks::EnableInput(true);
}

}  // namespace Brawler
