// The shop auto-scroller: the carousel goes to the locked hero whose price is the balance (souls
// before coins, the last such card), and stays where it is when none matches.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "HeroRouteDoubles.h"
#include "foundation/HeroStoreData.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "ui/ScrollPositionController.h"
#include "ui/ShopAutoScroller.h"

namespace Brawler {
namespace {

using test::StoreCard;

TEST(ShopAutoScrollerTest, ScrollsToTheLastLockedCardPricedAtTheBalance) {
  test::TempDataFolder folder;
  engine::Engine engine;
  Settings settings;
  settings.heroStoreData.heroes = {StoreCard(HeroType::Ninja, HeroBuyingType::Coins, 300, 0),
                                   StoreCard(HeroType::Kitana, HeroBuyingType::Souls, 0, 10),
                                   StoreCard(HeroType::Deadpool, HeroBuyingType::Souls, 0, 10),
                                   StoreCard(HeroType::Witcher, HeroBuyingType::Coins, 300, 0)};
  SaveFile::Instance()->heroSaveSettings.unlockedHeroes = {HeroType::Deadpool};
  auto* scroll = engine::GameObject::Create("Scroll")->AddComponent<ScrollPositionController>();
  scroll->dataCount = 4;
  struct Case {
    int coins, souls, index;
  };
  const Case cases[] = {
      {300, 0, 3},   // two coin cards match: the last one
      {300, 10, 1},  // souls first; the owned souls card does not count
      {299, 0, -1},  // nothing matches
      {0, 0, -1},
  };
  for (const Case& c : cases) {
    scroll->autoScrolling = false;
    scroll->autoScrollPosition = -7;
    EXPECT_EQ(ShopAutoScroller::FindIndex(c.coins, c.souls, settings), c.index) << c.coins << "/" << c.souls;
    EXPECT_EQ(ShopAutoScroller::ScrollPosition(scroll, c.coins, c.souls, settings), c.index >= 0);
    EXPECT_EQ(scroll->autoScrolling, c.index >= 0);
    EXPECT_FLOAT_EQ(scroll->autoScrollPosition, c.index >= 0 ? static_cast<float>(c.index) : -7.0f);
  }
}

}  // namespace
}  // namespace Brawler
