// The hero purchase routes: a price taken once, refusals that take nothing, owned heroes that cost
// nothing, and video cards counted toward their price.
#include <gtest/gtest.h>

#include <vector>

#include "FoundationTest.h"
#include "HeroRouteDoubles.h"
#include "foundation/HeroStoreData.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "progression/BuyHeroBase.h"
#include "services/AdsModel.h"

namespace Brawler {
namespace {

using test::Unlocks;
using test::WatchedVideos;

// Runs the coin route and the video route against a list of three cards and checks balances, watch
// counts and recorded unlocks. Both routes get the same settings and the same unlock recorder, and
// the ads model gets a double that notes each placement. A refusal therefore shows as an unchanged
// balance or a list that has not grown. The calls within a test build on each other, since the
// state left by one purchase decides the next.
class PurchaseTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    profile = PlayerGlobalSettings::CreateInstance();
    save = SaveFile::Instance();
    HeroCard coins;
    coins.hero = HeroType::Ninja;
    coins.buyingType = HeroBuyingType::Coins;
    coins.priceCoins = 800;
    HeroCard ads;
    ads.hero = HeroType::WonderWoman;
    ads.buyingType = HeroBuyingType::Ads;
    ads.priceAds = 2;
    HeroCard free;
    free.hero = HeroType::Witcher;
    free.buyingType = HeroBuyingType::Ads;
    free.priceAds = 0;
    settings.heroStoreData.heroes = {coins, ads, free};
    for (BuyHeroBase* r : std::initializer_list<BuyHeroBase*>{&byCoins, &byAds}) r->Construct(&settings, &unlocks);
    AdsModel::Instance()->adsService = videos;
  }

  PlayerGlobalSettings* profile = nullptr;
  SaveFile* save = nullptr;
  Settings settings;
  Unlocks unlocks;
  BuyHeroCoins byCoins;
  BuyHeroAds byAds;
  std::shared_ptr<WatchedVideos> videos = std::make_shared<WatchedVideos>();
};

TEST_F(PurchaseTest, CoinsBuyOnceAndTooFewCoinsOrAnOwnedHeroTakeNothing) {
  // One coin short of the price of 800.
  profile->points = 799;
  byCoins.BuyHero(HeroType::Ninja);
  EXPECT_EQ(profile->points, 799);
  EXPECT_TRUE(unlocks.heroes.empty());

  profile->points = 800;  // exactly the price
  byCoins.BuyHero(HeroType::Ninja);
  EXPECT_EQ(profile->points, 0);
  EXPECT_EQ(unlocks.heroes, std::vector<HeroType>{HeroType::Ninja});

  // Enough for six more purchases, so only the ownership can stop the charge.
  profile->points = 5000;
  byCoins.BuyHero(HeroType::Ninja);  // owned now: no second charge
  EXPECT_EQ(profile->points, 5000);
  EXPECT_EQ(unlocks.heroes.size(), 1u);
}

TEST_F(PurchaseTest, VideosCountTowardThePriceAndAZeroPriceNeverUnlocks) {
  // The price is 2: the first video brings the count to 1 and unlocks nothing, the second reaches
  // the price.
  byAds.BuyHero(HeroType::WonderWoman);
  EXPECT_EQ(save->heroSaveSettings.keysAdsWathced[HeroType::WonderWoman], 1);
  EXPECT_TRUE(unlocks.heroes.empty());
  byAds.BuyHero(HeroType::WonderWoman);
  EXPECT_EQ(unlocks.heroes, std::vector<HeroType>{HeroType::WonderWoman});
  EXPECT_EQ(videos->placements, (std::vector<RewardedPlacement>{RewardedPlacement::rv_character_epicwoman,
                                                                RewardedPlacement::rv_character_epicwoman}));

  // With a price of 0, a count of 0 would already reach it. The hero must stay locked, and the
  // unchanged placements show that no video was even asked for.
  byAds.BuyHero(HeroType::Witcher);
  EXPECT_EQ(unlocks.heroes.size(), 1u);
  EXPECT_EQ(videos->placements.size(), 2u);
}

}  // namespace
}  // namespace Brawler
