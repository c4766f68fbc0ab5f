/*
 * Holds the loading logic shared by both ad units. RequestLoad waits and then calls the unit's own
 * LoadNow, while Retry adds a growing delay before going through RequestLoad again.
 */
#include "services/MediationUnit.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/services/ServicesModule.h"
#include "services/MediationAdService.h"
#include "services/ServiceContext.h"

namespace Brawler {

MediationUnit::MediationUnit(std::weak_ptr<MediationAdService> owner_, std::string adUnitId, std::string placement)
    : owner(std::move(owner_)), _adUnitId(std::move(adUnitId)), placementId(std::move(placement)) {}

engine::MediationSdk* MediationUnit::Sdk() {
  engine::ServicesModule* module = ServiceContext::Module();
  return module ? &module->mediation() : nullptr;
}

void MediationUnit::RequestLoad() {
  engine::Component* host = ServiceContext::RoutineHost();
  // Without an active host no coroutine can run, so the load is made at once, without the wait.
  if (!host || !host->isActiveAndEnabled()) {
    LoadNow();
    return;
  }
  host->StartCoroutine(LoadAfter(owner, rewardedUnit(), wait, false));
}

void MediationUnit::Retry() {
  ++retryAttempt;
  // The counter falls back to 0 only through Loaded, so failures add up across separate requests.
  if (retryAttempt > AdServiceBase::MaxRetryAttempts) {
    engine::Log::Warning("ads: " + placementId + " failed to load " + std::to_string(retryAttempt) +
                         " times in a row; no more retries until the next request");
    return;
  }
  engine::Component* host = ServiceContext::RoutineHost();
  if (!host || !host->isActiveAndEnabled()) return;
  // The delays add up: after RetryDelay the retry calls RequestLoad, which by default waits 1 more
  // second before loading.
  host->StartCoroutine(LoadAfter(owner, rewardedUnit(), AdServiceBase::RetryDelay(retryAttempt), true));
}

// Takes the weak owner and a flag rather than a unit pointer, because the unit may be destroyed
// with its service during the wait.
engine::Routine MediationUnit::LoadAfter(std::weak_ptr<MediationAdService> owner, bool rewarded, float seconds,
                                         bool retry) {
  co_await engine::RealSeconds(seconds);
  auto service = owner.lock();
  if (!service) co_return;
  MediationUnit* unit = rewarded ? static_cast<MediationUnit*>(service->reward.get()) : service->inter.get();
  if (!unit) co_return;
  if (retry)
    unit->RequestLoad();  // a retry is a load request like any other, with its own wait
  else
    unit->LoadNow();
}

}  // namespace Brawler
