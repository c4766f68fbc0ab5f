// The hero store's routes as the outside services see them: the share buttons open their
// configured pages (the game's link encoded, nothing else in them), unlock at once and count as an
// obtained hero; a share without a post ends when the game has the focus again; the purchase routes
// send their analytics and daily statistic, and a video hero is earned through the ad front end.
#include <gtest/gtest.h>

#include <vector>

#include "HeroRouteDoubles.h"
#include "ServicesFixture.h"
#include "foundation/ApplicationInstaller.h"
#include "foundation/HeroStoreData.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/os/Links.h"
#include "progression/BuyHeroBase.h"
#include "progression/ShareBase.h"
#include "rewards/DailyQuestData.h"
#include "services/AdsModel.h"
#include "services/SocialShare.h"

namespace Brawler::test {
namespace {

class HeroRoutesTest : public ServicesTest {
 protected:
  HeroRoutesTest() {
    engine::Links::SetHeadless(true);
    engine::Links::ClearOpened();
    share = holder->gameObject()->AddComponent<SocialShare>();
    share->sharedLink = "https://example.com/game?id=a b&c";
    holder->facebook->share = share;
    focus = engine::GameObject::Create("Focus")->AddComponent<ApplicationFocusManager>();
    for (ShareBase* route : std::initializer_list<ShareBase*>{&facebook, &instagram}) {
      route->Construct(focus, &unlocks);
      route->Initialize();
    }
    PlayerGlobalSettings::Instance()->customMenu = 5;  // the guided menu is over: statistics count
    quests = DailyQuestData::Instance();
    quests->CheckStatList();
    HeroCard coins;
    coins.hero = HeroType::Ninja;
    coins.buyingType = HeroBuyingType::Coins;
    coins.priceCoins = 300;
    HeroCard video;
    video.hero = HeroType::WonderWoman;
    video.buyingType = HeroBuyingType::Ads;
    video.priceAds = 1;
    settings.heroStoreData.heroes = {coins, video};
    byCoins.Construct(&settings, &unlocks);
    byAds.Construct(&settings, &unlocks);
    AdsModel::Instance()->adsService = videos;
  }
  ~HeroRoutesTest() override {
    for (ShareBase* route : std::initializer_list<ShareBase*>{&facebook, &instagram}) route->Dispose();
    engine::Links::SetHeadless(false);
    engine::Links::ClearOpened();
  }
  int BuyChar() const {
    for (const auto& field : quests->statisticList)
      if (field.statName == DailyStatName::buyChar) return field.intValue;
    return -1;
  }

  SocialShare* share = nullptr;
  ApplicationFocusManager* focus = nullptr;
  Unlocks unlocks;
  FacebookShare facebook;
  InstagramShare instagram;
  DailyQuestData* quests = nullptr;
  Settings settings;
  BuyHeroCoins byCoins;
  BuyHeroAds byAds;
  std::shared_ptr<WatchedVideos> videos = std::make_shared<WatchedVideos>();
};

TEST_F(HeroRoutesTest, EachShareButtonOpensItsPageUnlocksAtOnceAndCountsTheHero) {
  facebook.CreateShare(HeroType::Kitana);
  instagram.CreateShare(HeroType::Deadpool);
  EXPECT_EQ(unlocks.heroes, (std::vector<HeroType>{HeroType::Kitana, HeroType::Deadpool}));
  EXPECT_FALSE(facebook.isSharingStarted);
  EXPECT_FALSE(instagram.currentShare.has_value());
  EXPECT_EQ(engine::Links::Opened(),
            (std::vector<std::string>{
                "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fexample.com%2Fgame%3Fid%3Da%20b%26c",
                "https://www.instagram.com/"}));
  EXPECT_EQ(DesignTexts(),
            (std::vector<std::string>{"Character:Get:Kitana:Share_FB", "Character:Get:Deadpool:Share_Inst"}));
  EXPECT_EQ(BuyChar(), 2);
}

TEST_F(HeroRoutesTest, WithoutAPostTheShareEndsWhenTheGameHasTheFocusAgain) {
  holder->facebook->share = nullptr;
  focus->OnApplicationFocusInvoke(true);  // no share under way: nothing
  EXPECT_TRUE(unlocks.heroes.empty());
  facebook.CreateShare(HeroType::Kitana);
  EXPECT_TRUE(facebook.isSharingStarted);
  EXPECT_TRUE(unlocks.heroes.empty());
  focus->OnApplicationFocusInvoke(false);
  EXPECT_TRUE(unlocks.heroes.empty());
  focus->OnApplicationFocusInvoke(true);
  EXPECT_EQ(unlocks.heroes, std::vector<HeroType>{HeroType::Kitana});
  EXPECT_FALSE(facebook.isSharingStarted);
  focus->OnApplicationFocusInvoke(true);  // once only
  EXPECT_EQ(unlocks.heroes.size(), 1u);
  EXPECT_TRUE(engine::Links::Opened().empty());
}

TEST_F(HeroRoutesTest, AShareAddressTakesOnlyTheEncodedGameLinkAndAnEmptyOneOpensNothing) {
  share->facebookAddress = "https://share.example/?a={link}&b={link}";
  EXPECT_EQ(share->ShareAddress(share->facebookAddress),
            "https://share.example/?a=https%3A%2F%2Fexample.com%2Fgame%3Fid%3Da%20b%26c&b="
            "https%3A%2F%2Fexample.com%2Fgame%3Fid%3Da%20b%26c");
  share->sharedLink = "{link}";  // a mark in the link itself is not expanded again
  EXPECT_EQ(share->ShareAddress("https://s.example/{link}"), "https://s.example/%7Blink%7D");
  share->instagramAddress.clear();
  int called = 0;
  share->PostOnInstagram([&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(engine::Links::Opened().empty());
}

TEST_F(HeroRoutesTest, PurchasesSendTheirAnalyticsAndTheDailyStatistic) {
  PlayerGlobalSettings::Instance()->points = 300;
  byCoins.BuyHero(HeroType::Ninja);
  byAds.BuyHero(HeroType::WonderWoman);  // one video of one
  EXPECT_EQ(unlocks.heroes, (std::vector<HeroType>{HeroType::Ninja, HeroType::WonderWoman}));
  EXPECT_EQ(videos->placements, std::vector<RewardedPlacement>{RewardedPlacement::rv_character_epicwoman});
  EXPECT_EQ(DesignTexts(), (std::vector<std::string>{"Character:Get:Ninja:Coins", "Ad:rv_Character_EpicWoman",
                                                     "Character:Get:WonderWoman:AD"}));
  const auto sinks = Events("resource");
  ASSERT_FALSE(sinks.empty());
  EXPECT_EQ(sinks.back()["itemId"], "Ninja");
  EXPECT_EQ(sinks.back()["amount"], 300);
  EXPECT_EQ(BuyChar(), 1);  // a video hero is not a purchase
}

}  // namespace
}  // namespace Brawler::test
