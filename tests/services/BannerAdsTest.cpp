// Banners: the log conditions of a banner request, the ids per place, the slots fed by the ad
// network's banner kind (loaded, no fill, clicked, offline), and banners off by default.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/Log.h"
#include "services/AdsModel.h"
#include "services/BannerAds.h"

namespace Brawler {
namespace {

// Each place gets its own letter, so an id handed to the wrong place shows up in a comparison. The
// network name returns as sdkName in the ad events.
BannerAdsSettings Ids() {
  BannerAdsSettings s;
  s.network = "TestBanners";
  s.MainMenu_Banner = "m";
  s.VS_Banner = "v";
  s.League_Banner = "l";
  s.Settings_Banner = "s";
  s.AfterBattle_Banner = "a";
  s.AfterBattleReward_Bunner = "r";
  return s;
}

class BannerAdsTest : public test::ServicesTest {};

TEST_F(BannerAdsTest, ABannerRequestLogsOnlyForAPlayerWhoSeesAds) {
  struct Case {
    int winCountForAds;
    bool noAds, hideAll, logs;
  };
  BannerAds banners(Ids());
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // Both sides of the win limit: 4 is silent, 5 and 6 log. At 5 wins, noAds or hideAll alone is
  // enough to silence the request.
  for (const Case& c : {Case{4, false, false, false}, Case{5, true, false, false}, Case{5, false, true, false},
                        Case{5, false, false, true}, Case{6, false, false, true}}) {
    SCOPED_TRACE(c.winCountForAds);
    profile->winCountForAds = c.winCountForAds;
    profile->noAds = c.noAds;
    // A new capture per row, so a line logged for one row cannot satisfy another.
    engine::LogCapture log;
    EXPECT_EQ(banners.ShowBannerAndHideOthers(BannerPlace::League, c.hideAll), c.logs);
    EXPECT_EQ(log.Contains("Banner Showing in League"), c.logs);
  }
}

TEST_F(BannerAdsTest, EachPlaceHasItsIdAndBeyondTheLastTheRewardOne) {
  BannerAds banners(Ids());
  // The last entry casts 9, a value beyond the named places, which must fall back to the reward
  // id.
  const std::vector<std::pair<BannerPlace, std::string>> ids = {
      {BannerPlace::MainMenu, "m"},      {BannerPlace::VS, "v"},          {BannerPlace::League, "l"},
      {BannerPlace::Settings, "s"},      {BannerPlace::AfterBattle, "a"}, {BannerPlace::AfterBattleReward, "r"},
      {static_cast<BannerPlace>(9), "r"}};
  for (const auto& [place, id] : ids) EXPECT_EQ(banners.GetBannerID(place), id);
}

TEST_F(BannerAdsTest, SlotsLoadFromTheBannerKindAndReportShownAndClicked) {
  auto& settings = services->adNetwork().settings().banner;
  // Loading takes 0.5 seconds and the click follows 1.0 later, at 1.5 at the latest. The waits
  // below end at 0.6 and 1.6, just past each step.
  settings.loadSeconds = 0.5f;
  settings.clickAfterSeconds = 1.0f;
  BannerAds banners(Ids());
  banners.InitBanners();
  EXPECT_FALSE(banners.MainMenu_Banner->IsLoaded());
  EXPECT_EQ(services->adNetwork().bannerRequests("v"), 1);
  Seconds(0.6f);
  EXPECT_TRUE(banners.MainMenu_Banner->IsLoaded());
  EXPECT_TRUE(banners.AfterBattleReward_Bunner->IsLoaded());
  Seconds(1.0f);
  const auto ads = Events("ad");
  // Six slots, each shown once and clicked once. The loop relies on all shows coming before the
  // first click.
  ASSERT_EQ(ads.size(), 12u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(ads[i]["action"], "show");
    EXPECT_EQ(ads[i]["adType"], "banner");
    EXPECT_EQ(ads[i]["sdkName"], "TestBanners");
    EXPECT_EQ(ads[i + 6]["action"], "clicked");
  }
  // MainMenu's "m" is set first in Ids, yet "a" sorts before it.
  EXPECT_EQ(ads[0]["placement"], "a");  // the network answers in the order of its ids
}

TEST_F(BannerAdsTest, NoFillOrNoInternetLeavesTheSlotsUnloadedAndSilent) {
  services->adNetwork().settings().banner.fill = false;
  {
    BannerAds banners(Ids());
    banners.InitBanners();
    Seconds(2);
    EXPECT_FALSE(banners.VS_Banner->IsLoaded());
  }
  // Both the game's own flag and the engine's reachability are switched off before the second set
  // asks for banners.
  global->hasInet = false;
  engine::NetworkReachability::SetOverride(false);
  BannerAds offline(Ids());
  offline.InitBanners();
  EXPECT_EQ(services->adNetwork().bannerRequests("m"), 1);  // only the first, online, asked
  EXPECT_TRUE(Events("ad").empty());
}

TEST_F(BannerAdsTest, BannersAreOffByDefault) {
  EXPECT_FALSE(BannerAdsSettings::Load().enabled);
  AdsModel* model = AdsModel::Instance();
  model->Initialize();
  Seconds(1);
  // While disabled, the model creates no banner object, so the request below must cope with a null
  // pointer and log nothing.
  EXPECT_EQ(model->banners, nullptr);
  engine::LogCapture log;
  model->ShowBannerAndHideOthers(BannerPlace::MainMenu, false);
  EXPECT_FALSE(log.Contains("Banner Showing"));
}

}  // namespace
}  // namespace Brawler
