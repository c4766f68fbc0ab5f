/*
 * Chooses the ad service once, after remote configuration has arrived, and passes ad requests on
 * to it. Initialize guards against a second start, makes the banners at once and leaves the rest
 * to a coroutine; requests made before that finishes go to the no-ads service set in the
 * constructor.
 */
#include "services/AdsModel.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "services/BannerAds.h"
#include "services/FallbackAdService.h"
#include "services/MediationAdService.h"
#include "services/NoAdService.h"
#include "services/RemoteConfig.h"
#include "services/ServiceContext.h"

namespace Brawler {

AdsModel* AdsModel::Instance() {
  if (AdsModel* found = Find()) return found;
  return CreateInstance();
}

AdsModel::AdsModel() : adsService(std::make_shared<NoAdService>()) {}

// Defined here, where BannerAds is a complete type, because the header only forward-declares it
// and unique_ptr needs the full type to delete it.
AdsModel::~AdsModel() = default;

void AdsModel::ShowBannerAndHideOthers(BannerPlace place, bool hideAll) {
  if (banners) banners->ShowBannerAndHideOthers(place, hideAll);
}

std::shared_ptr<IADSService> AdsModel::MakeService(int adSource) {
  if (adSource == 1) return std::make_shared<MediationAdService>();
  return std::make_shared<FallbackAdService>();
}

void AdsModel::Initialize() {
  if (Initialized || initializing_) return;
  engine::Component* host = ServiceContext::RoutineHost();
  // Neither flag is set yet, so a later call can try again when the host is active.
  if (!host || !host->isActiveAndEnabled()) {
    engine::Log::Warning("AdsModel: no global controller to run the ad start-up on");
    return;
  }
  // Set before the coroutine starts, so a second call cannot start another while this one waits.
  initializing_ = true;
  if (!banners) {
    BannerAdsSettings settings = BannerAdsSettings::Load();
    if (settings.enabled) {
      banners = std::make_unique<BannerAds>(std::move(settings));
      banners->InitBanners();
    }
  }
  host->StartCoroutine(InitializeRoutine());
}

engine::Routine AdsModel::InitializeRoutine() {
  co_await engine::Until([] { return RemoteConfig::fetched; });
  auto service = MakeService(RemoteConfig::AD_Source);
  // Swapped in before Init, but readiness stays false until Init has returned.
  adsService = service;
  service->Init();
  Initialized = true;
  initializing_ = false;
}

bool AdsModel::IsAdvertismentReady(const std::string& placement) {
  return Initialized && adsService && adsService->IsPlacementReady(placement);
}

void AdsModel::ShowVideoForReward(AdCallback callback, RewardedPlacement placement) {
  adsService->ShowVideoForReward(std::move(callback), placement);
}

void AdsModel::ShowVideoForReward(AdCallback callback) {
  ShowVideoForReward(std::move(callback), RewardedPlacement::rewardedVideo);
}

void AdsModel::ShowWinVideo(AdCallback callback, InterstitialPlacement placement) {
  // A win video is a flee video with the story flag set.
  ShowFleeVideo(std::move(callback), placement, true);
}

void AdsModel::ShowFleeVideo(AdCallback callback, InterstitialPlacement placement, bool story) {
  adsService->ShowFleeVideo(std::move(callback), placement, story);
}

void AdsModel::ShowStoryRv(AdCallback callback, WinVideoPlacement placement) {
  adsService->ShowWinRvVideo(std::move(callback), placement, true);
}

void AdsModel::ShowWinRvVideo(AdCallback callback, WinVideoPlacement placement, bool story) {
  adsService->ShowWinRvVideo(std::move(callback), placement, story);
}

}  // namespace Brawler
