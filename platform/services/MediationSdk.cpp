/*
 * Passes load and show requests to the simulated ad network and turns its callbacks into the
 * events of the unit group the caller picked, rewarded or interstitial. The callbacks hold that
 * group by reference, so this object must outlive any request still under way.
 */
#include "platform/services/MediationSdk.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr int kNoFill = 204;
constexpr int kDisplayFailed = -23;
}  // namespace

void MediationSdk::InitializeSdk() {
  if (initRequested_) return;
  initRequested_ = true;
  // The SDK tries a few times to start on its own; the game only asks whether it has.
  network_.Initialize([this](bool ok, const std::string& message) {
    if (ok) return;
    // Failures 1 to 4 clear the request flag and ask again; the fifth leaves it set, so later
    // calls return at once.
    if (++initFailures_ >= kInitAttempts) {
      Log::Warning("mediation: " + message + "; giving up after " + std::to_string(initFailures_) + " attempts");
      return;
    }
    Log::Warning("mediation: " + message + "; trying again");
    initRequested_ = false;
    InitializeSdk();
  });
}

void MediationSdk::Load(const std::string& adUnitId, UnitEvents& events) {
  network_.Load(adUnitId, [&events](const std::string& unit, bool filled, const std::string&) {
    if (filled)
      events.loaded.Invoke(unit);
    else
      events.loadFailed.Invoke(unit, kNoFill);
  });
}

void MediationSdk::Show(const std::string& adUnitId, const std::string& placement, UnitEvents& events, bool pays) {
  SimulatedAdNetwork::ShowCallbacks callbacks;
  callbacks.started = [&events, adUnitId] { events.displayed.Invoke(adUnitId); };
  callbacks.failed = [&events, adUnitId](const std::string& message) {
    Log::Info("mediation: " + adUnitId + " not displayed: " + message);
    events.displayFailed.Invoke(adUnitId, kDisplayFailed);
  };
  callbacks.ended = [&events, adUnitId, pays](AdShowOutcome outcome) {
    // Payment and reward come before hidden, so a handler of hidden already knows the result. A
    // skipped rewarded ad, or any interstitial, raises hidden alone.
    if (pays && outcome == AdShowOutcome::Completed) {
      events.revenuePaid.Invoke(adUnitId);
      events.rewardReceived.Invoke(adUnitId);
    }
    events.hidden.Invoke(adUnitId);
  };
  network_.Show(adUnitId, placement, std::move(callbacks));
}

}  // namespace engine
