/*
 * Runs the interstitial side of the mediation service: it subscribes to the SDK's events, then
 * loads, shows and reloads one ad unit. Both ways an ad can end, hidden or failed to display, hand
 * control back to the interrupted flow, request the next ad and enable input last.
 */
#include "services/MediationInterstitial.h"

#include "platform/services/MediationSdk.h"
#include "services/AdHooks.h"
#include "services/MediationAdService.h"

namespace Brawler {

void MediationInterstitial::InitializeInterstitialAds() {
  engine::MediationSdk* sdk = Sdk();
  if (!sdk) return;
  auto& events = sdk->interstitial;
  // Wraps a member function as an SDK handler. It holds the service weakly and drops events that
  // carry another unit's id or arrive after the service has gone.
  auto on = [weak = owner, id = _adUnitId](void (MediationInterstitial::*handler)()) {
    return [weak, id, handler](const std::string& unit) {
      auto service = weak.lock();
      if (service && service->inter && unit == id) (service->inter.get()->*handler)();
    };
  };
  // The same wrapper for failure events, whose extra integer argument is ignored.
  auto onFailure = [weak = owner, id = _adUnitId](void (MediationInterstitial::*handler)()) {
    return [weak, id, handler](const std::string& unit, int) {
      auto service = weak.lock();
      if (service && service->inter && unit == id) (service->inter.get()->*handler)();
    };
  };
  events.loaded.Add(on(&MediationInterstitial::Loaded));
  // A failed load goes to the shared retry logic, and a successful one resets its counter.
  events.loadFailed.Add(onFailure(&MediationInterstitial::Retry));
  events.displayed.Add(on(&MediationInterstitial::OnDisplayed));
  events.clicked.Add([](const std::string&) {});
  events.hidden.Add(on(&MediationInterstitial::OnHidden));
  events.displayFailed.Add(onFailure(&MediationInterstitial::OnDisplayFailed));
  // Requested after the subscriptions, so the result of the first load finds its handlers in
  // place.
  LoadInterstitial();
}

void MediationInterstitial::LoadNow() {
  if (engine::MediationSdk* sdk = Sdk()) sdk->LoadInterstitial(_adUnitId);
}

bool MediationInterstitial::IsReady() const {
  engine::MediationSdk* sdk = Sdk();
  return sdk && sdk->IsInterstitialReady(_adUnitId);
}

void MediationInterstitial::ShowAd(const std::string& placement) {
  if (engine::MediationSdk* sdk = Sdk()) sdk->ShowInterstitial(_adUnitId, placement);
}

void MediationInterstitial::OnDisplayed() { AdHooks::EnableInput(true); }

// A failed display must still continue the flow the ad interrupted, but it is not counted as a
// finished ad.
void MediationInterstitial::OnDisplayFailed() {
  auto service = owner.lock();
  if (service) {
    service->AdLeftScreen();
    service->RemoveWithCallback(placementId);  // the interrupted flow goes on
  }
  LoadInterstitial();
  AdHooks::EnableInput(true);
}

// Unlike a failed display, a closed ad is counted, and the service then forgets the callback and
// placement.
void MediationInterstitial::OnHidden() {
  auto service = owner.lock();
  if (service) {
    service->AdLeftScreen();
    service->RemoveWithCallback(placementId);
  }
  AdServiceBase::CountFinishedAd();
  if (service) service->ForgetCallbackAndPlacement();
  LoadInterstitial();
  AdHooks::EnableInput(true);
}

}  // namespace Brawler
