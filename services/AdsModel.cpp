#include "services/AdsModel.h"

#include "platform/core/Log.h"
#include "services/RemoteConfig.h"

namespace Brawler {

AdsModel* AdsModel::Instance() {
  if (AdsModel* found = Find()) return found;
  return CreateInstance();
}

void AdsModel::Initialize() {
  if (Initialized || initializing_) return;
  engine::Component* host = routineHost ? routineHost() : nullptr;
  if (!host) {
    engine::Log::Warning("AdsModel: no global controller to run the ad start-up on");
    return;
  }
  initializing_ = true;
  host->StartCoroutine(InitializeRoutine());
}

engine::Routine AdsModel::InitializeRoutine() {
  co_await engine::Until([] { return RemoteConfig::fetched; });
  if (serviceMaker) adsService = serviceMaker(RemoteConfig::AD_Source);
  if (adsService) {
    adsService->Init();
  } else {
    engine::Log::Info("AdsModel: no ad service is available; advertising stays off");
  }
  Initialized = true;
  initializing_ = false;
}

bool AdsModel::IsAdvertismentReady(const std::string& placement) {
  return adsService && adsService->IsPlacementReady(placement);
}

}  // namespace Brawler
