/*
 * Drives a placement-based ad network: Init starts it, a successful start loads the listed
 * placements, and results come back through listener callbacks on this object. Maps keyed by
 * placement hold readiness and the current run of load failures, while one counter covers failed
 * starts. Both kinds of failure are retried after a delay by a coroutine on the routine host, up
 * to a limit. When a show ends or fails, the placement is marked not ready and loaded anew.
 */
#include "services/FallbackAdService.h"

#include "foundation/GameLog.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/services/ServicesModule.h"
#include "services/AdHooks.h"
#include "services/PlacementText.h"
#include "services/PublishReferences.h"
#include "services/RemoteConfig.h"
#include "services/ServiceContext.h"

namespace Brawler {

namespace {
engine::PlacementAdNetwork* Network() {
  engine::ServicesModule* module = ServiceContext::Module();
  return module ? &module->placementAds() : nullptr;
}
}  // namespace

std::shared_ptr<FallbackAdService> FallbackAdService::Self() {
  // Throws std::bad_weak_ptr when no shared_ptr owns the object, so nothing that registers a
  // listener may run in the constructor or on a stack instance.
  return std::static_pointer_cast<FallbackAdService>(shared_from_this());
}

// Read on each call rather than kept, so a later change to 0 makes IsPlacementReady refuse even
// placements already loaded.
bool FallbackAdService::AdsSwitchedOff() const { return RemoteConfig::AD_Source == 0; }

void FallbackAdService::Init() {
  if (AdsSwitchedOff()) return;
  engine::PlacementAdNetwork* network = Network();
  if (!network) {
    engine::Log::Warning("ads: the ad network is not there; no ads");
    return;
  }
  if (!network->isInitialized()) StartNetwork();
}

void FallbackAdService::StartNetwork() {
  if (engine::PlacementAdNetwork* network = Network())
    network->Initialize(PublishReferences::Get().fallbackAdsID_Android, false,
                        std::weak_ptr<engine::IAdInitializationListener>(Self()));
}

void FallbackAdService::OnInitializationComplete() {
  initFailures_ = 0;
  for (const char* name : InterstitialPlacementNames) LoadAd(name);
  for (const char* name : WinVideoPlacementNames) LoadAd(name);
  for (const char* name : RewardedPlacementNames) LoadAd(name);
}

void FallbackAdService::OnInitializationFailed(int error, const std::string& message) {
  ++initFailures_;
  GameLog::LogError("ads: the ad network did not start (" + std::to_string(error) + ": " + message + ")", true);
  // Tested after the increment: were the limit 3, failures 1 to 3 would each plan a retry and the
  // fourth would give up.
  if (initFailures_ > MaxRetryAttempts) {
    engine::Log::Warning("ads: the ad network failed to start " + std::to_string(initFailures_) +
                         " times; no more attempts, advertising stays off");
    return;
  }
  engine::Component* host = ServiceContext::RoutineHost();
  // Without an active host no retry is planned. The empty placement tells After to start the
  // network again instead of loading an ad.
  if (host && host->isActiveAndEnabled()) host->StartCoroutine(After(Self(), RetryDelay(initFailures_), ""));
}

// Parameters are taken by value because the coroutine outlives its caller's strings. The weak
// pointer is locked only after the wait, so a pending delay does not keep the service alive.
engine::Routine FallbackAdService::After(std::weak_ptr<FallbackAdService> weak, float seconds, std::string placement) {
  co_await engine::RealSeconds(seconds);
  auto self = weak.lock();
  if (!self) co_return;
  if (placement.empty())
    self->StartNetwork();
  else
    self->LoadAd(placement);
}

bool FallbackAdService::isAdReady(const std::string& placement) const {
  // Using find keeps this query from adding entries; an unknown placement counts as not ready.
  auto it = _adReady.find(placement);
  return it != _adReady.end() && it->second;
}

bool FallbackAdService::IsPlacementReady(const std::string& placement) {
  return !AdsSwitchedOff() && isAdReady(placement);
}

int FallbackAdService::loadFailures(const std::string& placement) const {
  auto it = loadFailures_.find(placement);
  return it == loadFailures_.end() ? 0 : it->second;
}

void FallbackAdService::LoadAd(const std::string& placement) {
  if (engine::PlacementAdNetwork* network = Network())
    network->Load(placement, std::weak_ptr<engine::IAdLoadListener>(Self()));
}

void FallbackAdService::ShowAd(const std::string& placement) {
  if (engine::PlacementAdNetwork* network = Network())
    network->Show(placement, std::weak_ptr<engine::IAdShowListener>(Self()));
}

void FallbackAdService::OnAdLoaded(const std::string& placementId) {
  _adReady[placementId] = true;
  // A success ends the run of failures, so the next one starts again from the first retry delay.
  loadFailures_[placementId] = 0;
}

void FallbackAdService::OnAdFailedToLoad(const std::string& placementId, int, const std::string&) {
  _adReady[placementId] = false;
  // A placement not seen before starts at 0, so its first failure counts as 1.
  const int failures = ++loadFailures_[placementId];
  if (failures > MaxRetryAttempts) {
    engine::Log::Warning("ads: " + placementId + " failed to load " + std::to_string(failures) +
                         " times in a row; no more retries until the next request");
    return;
  }
  engine::Component* host = ServiceContext::RoutineHost();
  if (host && host->isActiveAndEnabled()) host->StartCoroutine(After(Self(), RetryDelay(failures), placementId));
}

void FallbackAdService::OnAdShowFailure(const std::string& placementId, int error, const std::string& message) {
  engine::Log::Info("ads: " + placementId + " was not shown (" + std::to_string(error) + ": " + message + ")");
  AdLeftScreen();
  AdHooks::EnableInput(true);
  _adReady[placementId] = false;
  // An interstitial that cannot be shown lets the flow it interrupted go on; a rewarded video
  // grants nothing.
  if (!IsRewardedPlacement(placementId)) RemoveWithCallback(placementId);
  LoadAd(placementId);
}

void FallbackAdService::OnAdShowStart(const std::string&) {}

void FallbackAdService::OnAdShowClick(const std::string&) {}

void FallbackAdService::OnAdShowComplete(const std::string& placementId, engine::ShowCompletionState state) {
  AdLeftScreen();
  // Cleared before the new load is requested, so that an answer arriving at once is not
  // overwritten with false.
  _adReady[placementId] = false;
  LoadAd(placementId);
  AdHooks::EnableInput(true);
  if (state == engine::ShowCompletionState::COMPLETED) {
    // The callback has to run before ForgetCallbackAndPlacement, which would otherwise leave
    // nothing to run.
    RunRememberedCallback(placementId);
    HandleRewardedAdClosed();
    ForgetCallbackAndPlacement();
    CountFinishedAd();
  } else if (!IsRewardedPlacement(placementId)) {
    // An interrupted flow goes on even when its interstitial was skipped.
    RemoveWithCallback(placementId);
    // Only a skip resets the timer; any other unfinished state still resumes the flow but leaves
    // the timer alone.
    if (state == engine::ShowCompletionState::SKIPPED) ServiceContext::ResetAdTimer();
  }
  // A rewarded video that was not completed can arrive here with its callback still remembered; it
  // is dropped without being run, so no reward is granted.
  if (callbackPlacement) ForgetCallbackAndPlacement();
  if (!AdsSwitchedOff()) LoadAd(placementId);
}

}  // namespace Brawler
