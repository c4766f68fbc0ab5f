/*
 * Reads the banner settings from a JSON asset, builds a shared banner for each screen slot and
 * asks the ad network to fill it. The network answers through callbacks that hold the banner
 * weakly, update its loaded flag and pass shows and clicks to analytics. The slots are null until
 * InitBanners has run. ShowBannerAndHideOthers decides from the player's profile and its argument,
 * without looking at the slots.
 */
#include "services/BannerAds.h"

#include "foundation/GameLog.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/services/ServicesModule.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/InetChecker.h"
#include "services/ServiceContext.h"

namespace Brawler {

BannerAdsSettings BannerAdsSettings::Load() {
  BannerAdsSettings settings;
  const auto text = engine::Assets::ReadText(AssetPath);
  if (!text) return settings;
  // With exceptions turned off by the last argument, malformed text gives a discarded value
  // instead of a throw. It shares the warning below with JSON that does not fit the fields, but
  // only the latter can add an error text.
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  std::string error;
  if (json.is_discarded() || !engine::TryPopulateFromJson(settings, json, &error)) {
    engine::Log::Warning(std::string("banners: ") + AssetPath + " could not be read" +
                         (error.empty() ? "" : ": " + error) + "; banners stay off");
    // A failed populate may have filled some fields already, so go back to the defaults; otherwise
    // `enabled` could stay true beside missing ids.
    settings = BannerAdsSettings{};
  }
  return settings;
}

void BannerAd::RequestBanner() {
  InetChecker* inet = ServiceContext::inetChecker ? ServiceContext::inetChecker() : nullptr;
  if (inet) inet->CheckConnection();
  // The hook decides when it is set, the static reachability test otherwise. Offline, the return
  // comes before `isLoaded` is cleared, so a banner loaded earlier keeps its flag.
  const bool online = ServiceContext::hasInet ? ServiceContext::hasInet() : InetChecker::Reachable();
  if (!online) return;
  isLoaded = false;
  engine::ServicesModule* services = engine::ServicesModule::Find();
  if (!services) return;
  // This works only for a banner owned by a shared_ptr, as InitBanners makes them; for any other,
  // lock() would fail and the callbacks would do nothing. Holding it weakly lets a banner be
  // dropped while its request is pending.
  std::weak_ptr<BannerAd> self = weak_from_this();
  engine::SimulatedAdNetwork::BannerCallbacks callbacks;
  callbacks.loaded = [self](const std::string&) {
    if (auto banner = self.lock()) {
      banner->isLoaded = true;
      banner->HandleOnAdLoaded();
    }
  };
  callbacks.failed = [self](const std::string&, const std::string& message) {
    if (auto banner = self.lock()) GameLog::Log("Banner " + banner->id + " failed to load: " + message);
  };
  callbacks.clicked = [self](const std::string&) {
    if (auto banner = self.lock()) banner->HandleAdOpened();
  };
  services->adNetwork().LoadBanner(id, std::move(callbacks));
}

void BannerAd::HandleOnAdLoaded() {
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
    analytics->SendBannerEvent(engine::AnalyticsAdAction::Show, network, id);
}

void BannerAd::HandleAdOpened() {
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
    analytics->SendBannerEvent(engine::AnalyticsAdAction::Clicked, network, id);
}

BannerAds::BannerAds(BannerAdsSettings settings) : settings_(std::move(settings)) {}

BannerAds::~BannerAds() {
  // The scene handler captures `this`, so it has to go before the object does; 0 means nothing was
  // subscribed.
  if (subscription_) engine::SceneManager::sceneLoaded.Remove(subscription_);
}

void BannerAds::InitBanners() {
  // Slots and ids pair by index: entry 3 is Settings in both. A new place needs the same position
  // in each array, or one screen would request another's ad unit.
  std::shared_ptr<BannerAd>* slots[] = {&MainMenu_Banner, &VS_Banner,          &League_Banner,
                                        &Settings_Banner, &AfterBattle_Banner, &AfterBattleReward_Bunner};
  const std::string* ids[] = {&settings_.MainMenu_Banner,    &settings_.VS_Banner,
                              &settings_.League_Banner,      &settings_.Settings_Banner,
                              &settings_.AfterBattle_Banner, &settings_.AfterBattleReward_Bunner};
  // A repeated call replaces the banners, and late answers for released ones find an expired
  // pointer. The network name is set before the request because the loaded callback reports it.
  for (size_t i = 0; i < std::size(slots); ++i) {
    *slots[i] = std::make_shared<BannerAd>(*ids[i]);
    (*slots[i])->network = settings_.network;
    (*slots[i])->RequestBanner();
  }
  // A second subscription would overwrite the first id, leaving that handler impossible to remove.
  if (!subscription_)
    subscription_ = engine::SceneManager::sceneLoaded.Add(
        [this](engine::Scene& scene, engine::LoadSceneMode) { lastSceneIndex_ = scene.buildIndex(); });
}

std::string BannerAds::GetBannerID(BannerPlace place) const {
  switch (place) {
    case BannerPlace::MainMenu:
      return settings_.MainMenu_Banner;
    case BannerPlace::VS:
      return settings_.VS_Banner;
    case BannerPlace::League:
      return settings_.League_Banner;
    case BannerPlace::Settings:
      return settings_.Settings_Banner;
    case BannerPlace::AfterBattle:
      return settings_.AfterBattle_Banner;
    default:
      return settings_.AfterBattleReward_Bunner;
  }
}

const char* BannerAds::Name(BannerPlace place) {
  switch (place) {
    case BannerPlace::MainMenu:
      return "MainMenu";
    case BannerPlace::VS:
      return "VS";
    case BannerPlace::League:
      return "League";
    case BannerPlace::Settings:
      return "Settings";
    case BannerPlace::AfterBattle:
      return "AfterBattle";
    case BannerPlace::AfterBattleReward:
      return "AfterBattleReward";
  }
  return "AfterBattleReward";
}

bool BannerAds::ShowBannerAndHideOthers(BannerPlace place, bool HideAll) {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The null test must come first, as the others read the profile. A count of 4 stops here, 5 goes
  // on.
  if (!profile || profile->winCountForAds < 5 || profile->noAds || HideAll) return false;
  const std::string message = std::string("Banner Showing in ") + Name(place);
  GameLog::LogWarning(message);
  engine::Log::Info("banners: " + message);
  return true;
}

}  // namespace Brawler
