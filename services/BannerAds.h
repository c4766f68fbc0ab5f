#pragma once
// Banner advertisements per screen: one slot per banner place, each with its ad-unit id (from
// "Settings/BannerAds.json"), loaded from the ad network's banner kind and reported to analytics
// when it loads (shown) and when it is clicked. Banners are off unless that file enables them: the
// front end then makes its BannerAds; by default nothing is requested and nothing shows.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "services/IADSService.h"

namespace Brawler {

class BannerAd : public std::enable_shared_from_this<BannerAd> {
 public:
  explicit BannerAd(std::string ID) : id(std::move(ID)) {}

  std::string id;
  bool isLoaded = false;
  /// The banner network's name in the analytics events.
  std::string network = "SimulatedBanners";

  void Initialize() { RequestBanner(); }
  /// Checks the connection; online, requests a banner from the ad network (not loaded until it fills).
  void RequestBanner();
  void SetActive(bool /*Active*/) {}
  bool IsLoaded() const { return isLoaded; }

  /// The network's loaded banner: the analytics ad event "show".
  void HandleOnAdLoaded();
  /// The player clicked it: the analytics ad event "clicked".
  void HandleAdOpened();
};

struct BannerAdsSettings {
  static constexpr const char* AssetPath = "Settings/BannerAds.json";
  bool enabled = false;
  std::string network = "SimulatedBanners";
  std::string MainMenu_Banner, VS_Banner, League_Banner, Settings_Banner, AfterBattle_Banner, AfterBattleReward_Bunner;

  static BannerAdsSettings Load();
  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("network", network);
    v("MainMenu_Banner", MainMenu_Banner);
    v("VS_Banner", VS_Banner);
    v("League_Banner", League_Banner);
    v("Settings_Banner", Settings_Banner);
    v("AfterBattle_Banner", AfterBattle_Banner);
    v("AfterBattleReward_Bunner", AfterBattleReward_Bunner);
  }
};

class BannerAds {
 public:
  explicit BannerAds(BannerAdsSettings settings = BannerAdsSettings::Load());
  ~BannerAds();
  BannerAds(const BannerAds&) = delete;
  BannerAds& operator=(const BannerAds&) = delete;

  std::shared_ptr<BannerAd> MainMenu_Banner, VS_Banner, League_Banner, Settings_Banner, AfterBattle_Banner,
      AfterBattleReward_Bunner;

  /// Makes the six slots with their ids, requests each and follows the scene loads.
  void InitBanners();
  /// The id configured for the place; past AfterBattle, AfterBattleReward's.
  std::string GetBannerID(BannerPlace place) const;
  /// With a profile, `winCountForAds` at least 5, no `noAds` and not `HideAll`: the warning
  /// "Banner Showing in " + the place's name (true); otherwise nothing (false).
  bool ShowBannerAndHideOthers(BannerPlace place, bool HideAll);
  void HideAllBanners() {}
  /// The build index the last scene load read.
  int lastSceneIndex() const { return lastSceneIndex_; }

  static const char* Name(BannerPlace place);

 private:
  BannerAdsSettings settings_;
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id subscription_ = 0;
  int lastSceneIndex_ = -1;
};

}  // namespace Brawler
