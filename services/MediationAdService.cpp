/*
 * Drives the mediation SDK through two units, one rewarded and one interstitial, and sends each
 * placement to one of them by its kind. Init creates the units and starts the StartUp coroutine,
 * which brings up the SDK, waits for the player's consent and only then lets the units subscribe
 * and load.
 */
#include "services/MediationAdService.h"

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/ServicesModule.h"
#include "services/PlacementText.h"
#include "services/ServiceContext.h"

namespace Brawler {

MediationSettings MediationSettings::Load() {
  MediationSettings settings;
  auto text = engine::Assets::ReadText(AssetPath);
  // A missing file is not an error: the default unit ids and an empty key are used.
  if (!text) return settings;
  // Parsing with exceptions off yields a discarded value for broken JSON; error then stays empty
  // and the log message says so itself.
  auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  std::string error;
  if (json.is_discarded() || !engine::TryPopulateFromJson(settings, json, &error))
    engine::Log::Error(std::string(AssetPath) + " could not be read: " + (error.empty() ? "broken JSON" : error));
  return settings;
}

MediationAdService::MediationAdService(MediationSettings settings) : settings_(std::move(settings)) {}

void MediationAdService::Init() {
  // This needs a shared_ptr that already owns the service, so the units are made here and not in
  // the constructor.
  auto self = std::static_pointer_cast<MediationAdService>(shared_from_this());
  reward = std::make_unique<MediationRewarded>(self, settings_.rewardedAdUnitId, "reward");
  inter = std::make_unique<MediationInterstitial>(self, settings_.interstitialAdUnitId, "inter");
  engine::Component* host = ServiceContext::RoutineHost();
  if (!host || !host->isActiveAndEnabled()) {
    engine::Log::Warning("ads: no global controller to start the mediation SDK on; no ads");
    return;
  }
  host->StartCoroutine(StartUp(self));
}

// Holds the service weakly and locks it again after the waits, so a service released meanwhile
// ends the start-up without being touched.
engine::Routine MediationAdService::StartUp(std::weak_ptr<MediationAdService> weak) {
  engine::MediationSdk* sdk = MediationUnit::Sdk();
  if (!sdk) {
    engine::Log::Warning("ads: the mediation SDK is not there; no ads");
    co_return;
  }
  {
    // The strong reference lives only in this block; otherwise the coroutine would keep the
    // service alive through the waits below.
    auto self = weak.lock();
    if (!self) co_return;
    sdk->SetSdkKey(self->settings_.sdkKey);
  }
  sdk->InitializeSdk();
  co_await engine::Until([sdk] { return sdk->IsInitialized(); });
  co_await engine::RealSeconds(0.2f);
  // The privacy flags reach the SDK only once the player has consented.
  co_await engine::Until([] { return ServiceContext::ConsentGiven(); });
  sdk->SetHasUserConsent(true);
  sdk->SetDoNotSell(false);
  sdk->SetIsAgeRestrictedUser(false);
  sdk->SetMuted(true);
  co_await engine::RealSeconds(0.2f);
  // The interstitial unit goes first and the rewarded one follows 0.2 seconds later, so their
  // first load requests are spaced out.
  if (auto self = weak.lock(); self && self->inter) self->inter->InitializeInterstitialAds();
  co_await engine::RealSeconds(0.2f);
  if (auto self = weak.lock(); self && self->reward) self->reward->InitializeRewardedAds();
}

bool MediationAdService::IsPlacementReady(const std::string& placement) {
  // The cast gives both branches a common type. Before Init both pointers are null and the answer
  // is false.
  MediationUnit* unit = IsRewardedPlacement(placement) ? static_cast<MediationUnit*>(reward.get()) : inter.get();
  return unit && unit->IsReady();
}

void MediationAdService::LoadAd(const std::string& placement) {
  if (IsRewardedPlacement(placement)) {
    if (reward) reward->LoadRewardedAd();
  } else if (inter) {
    inter->LoadInterstitial();
  }
}

void MediationAdService::ShowAd(const std::string& placement) {
  MediationUnit* unit = IsRewardedPlacement(placement) ? static_cast<MediationUnit*>(reward.get()) : inter.get();
  if (unit) unit->ShowAd(placement);
}

}  // namespace Brawler
