// The upgrades screen's purchases: each level costs its price once, a short balance takes nothing
// and opens the mini bank, and a step that could raise nothing is never charged.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "progression/ProgressionLinks.h"
#include "progression/UpgradesData.h"
#include "progression/UpgradesMenu.h"

namespace Brawler::Upgrades {
namespace {

using F = WeaponUpgradeField;

struct Bank : IMiniBank {
  int opened = 0;
  void OpenBanner() override { ++opened; }
};

// Holds one gun that can be upgraded and one whose first tier gives nothing, so a test picks its
// situation by index: Item(0) is the pistol, Item(1) the saw gun.
class UpgradesMenuTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    // The link is a static pointer to a fixture member, so TearDown must clear it before the bank
    // is destroyed with the fixture.
    ProgressionLinks::miniBank = &bank;
    profile = PlayerGlobalSettings::CreateInstance();
    settings = std::make_shared<UpgradeSettings>();
    WeaponUpgradeSetting pistol;
    pistol.type = WeaponType::Pistol;
    pistol.info.coinPrice = 500;
    pistol.info.soulsPrice = 10;
    // The first number is the tier's level count, so the pistol takes 3 + 4 + 5 = 12 purchases to
    // finish.
    pistol.tier1 = {3, {{F::damage, 2}, {F::rate, -0.03f}}};
    pistol.tier2 = {4, {{F::damage, 3}, {F::distance, 4}}};
    pistol.tier3 = {5, {{F::damage, 4}, {F::extraShot, 2}, {F::cooldown, -0.3f}}};
    settings->weaponUpgrades.push_back(pistol);
    WeaponUpgradeSetting empty;  // a gun whose first tier lists no value
    empty.type = WeaponType::SawGun;
    empty.info.coinPrice = 300;
    empty.info.soulsPrice = 5;
    empty.tier1 = {3, {{F::damage, 0}}};
    settings->weaponUpgrades.push_back(empty);
    data = UpgradesData::CreateInstance();
    data->settings = settings;
    // A fixed seed makes any random pick come out the same on each run.
    data->SeedRandom(3);
    menu = engine::GameObject::Create("Upgrades")->AddComponent<UpgradesMenu>();
    engine.Frame(0.02f);
  }
  void TearDown() override { ProgressionLinks::miniBank = nullptr; }

  // Returns a reference so that a test can also write into the live record, as the finished gun
  // case does.
  WeaponUpgradeData& Record(WeaponType type) { return *data->GetUpgradeData(type, true); }
  const WeaponUpgradeSetting& Item(size_t i) const { return settings->weaponUpgrades[i]; }

  Bank bank;
  PlayerGlobalSettings* profile = nullptr;
  std::shared_ptr<UpgradeSettings> settings;
  UpgradesData* data = nullptr;
  UpgradesMenu* menu = nullptr;
};

TEST_F(UpgradesMenuTest, EachLevelCostsItsPriceOnceAndRaisesOneStep) {
  // 500 coins and 100 more for every level bought, across the tiers.
  profile->points = 100000;
  // The eighth level costs 500 + 7 * 100 = 1200. The list crosses two tier ends, so a price
  // counted from the level within the tier would drop back to 500 at the fourth entry.
  const std::vector<int> coinPrices = {500, 600, 700, 800, 900, 1000, 1100, 1200};
  for (size_t n = 0; n < coinPrices.size(); ++n) {
    SCOPED_TRACE(n);
    const int before = profile->points;
    menu->BuyWithCoins(Item(0));
    EXPECT_EQ(before - profile->points, coinPrices[n]);
    EXPECT_NE(menu->lastRaised, -1);
  }
  // Tiers count from zero, and filling one moves the record to the next with its level back at 0.
  EXPECT_EQ(Record(WeaponType::Pistol).currentTier, 2);  // 3 + 4 levels done, one into the third tier
  EXPECT_EQ(Record(WeaponType::Pistol).level, 1);
  EXPECT_EQ(bank.opened, 0);
}

TEST_F(UpgradesMenuTest, SoulsPricesRiseThroughTheFirstTierOnly) {
  profile->souls = 1000;
  // The price climbs by 5 for each of the three levels of the first tier, 10 + 3 * 5 = 25, and
  // then stays there.
  const std::vector<int> soulsPrices = {10, 15, 20, 25, 25, 25};
  for (size_t n = 0; n < soulsPrices.size(); ++n) {
    SCOPED_TRACE(n);
    const int before = profile->souls;
    menu->BuyWithSouls(Item(0));
    EXPECT_EQ(before - profile->souls, soulsPrices[n]);
  }
  EXPECT_EQ(Record(WeaponType::Pistol).currentTier, 1);
  EXPECT_EQ(Record(WeaponType::Pistol).level, 3);
}

TEST_F(UpgradesMenuTest, AShortBalanceTakesNothingAndOpensTheMiniBank) {
  struct Case {
    const char* name;
    bool souls;
    int points, soulsBalance;
  };
  // The other currency is ample in both cases, so paying from the wrong balance would show up as
  // well.
  for (const Case& c : {Case{"coins one short", false, 499, 1000}, Case{"souls one short", true, 100000, 9}}) {
    SCOPED_TRACE(c.name);
    profile->points = c.points;
    profile->souls = c.soulsBalance;
    // Both cases share one fixture, so the count is compared with its value before the purchase.
    const int opened = bank.opened;
    if (c.souls)
      menu->BuyWithSouls(Item(0));
    else
      menu->BuyWithCoins(Item(0));
    EXPECT_EQ(profile->points, c.points);
    EXPECT_EQ(profile->souls, c.soulsBalance);
    EXPECT_EQ(Record(WeaponType::Pistol).level, 0);
    EXPECT_EQ(bank.opened, opened + 1);
  }
  // Exactly the price is enough and leaves nothing.
  profile->points = 500;
  menu->BuyWithCoins(Item(0));
  EXPECT_EQ(profile->points, 0);
  EXPECT_EQ(Record(WeaponType::Pistol).level, 1);
}

TEST_F(UpgradesMenuTest, AStepThatCanRaiseNothingIsNotCharged) {
  profile->points = 100000;
  profile->souls = 1000;
  // A tier without values: the price would buy nothing.
  menu->BuyWithCoins(Item(1));
  menu->BuyWithSouls(Item(1));
  EXPECT_EQ(profile->points, 100000);
  EXPECT_EQ(profile->souls, 1000);
  EXPECT_EQ(Record(WeaponType::SawGun).level, 0);

  // A finished gun: its souls price stays affordable, yet nothing is left to buy.
  WeaponUpgradeData& pistol = Record(WeaponType::Pistol);
  // Three tiers are numbered 0 to 2, so 3 with level 0 stands for a gun that has finished them
  // all.
  pistol.currentTier = 3;
  pistol.level = 0;
  menu->BuyWithSouls(Item(0));
  menu->BuyWithCoins(Item(0));
  EXPECT_EQ(profile->points, 100000);
  EXPECT_EQ(profile->souls, 1000);
  EXPECT_EQ(pistol.currentTier, 3);
  // This total covers all four attempts: neither purchase for the empty tier opened the bank, nor
  // did the finished gun's souls purchase.
  EXPECT_EQ(bank.opened, 1);  // the finished gun's coin price is beyond any balance
}

TEST_F(UpgradesMenuTest, TheTabZonesFollowEachChangeOfTheWeaponsGroupsWidthAtOnce) {
  engine::UiModule::Get();
  // The weapons group spans its strip; the shields and bonuses groups start 100 units in.
  engine::RectTransform* strip = engine::RectTransform::Create("Strip");
  strip->setSizeDelta({300, 100});
  engine::RectTransform* narrow = engine::RectTransform::Create("Narrow");
  narrow->setSizeDelta({100, 100});
  engine::RectTransform* weapons = engine::RectTransform::Create("Weapons", strip);
  // Stretched anchors with a zero size delta make the group as wide as its parent, so resizing or
  // changing the parent changes its width without touching the group itself.
  weapons->setAnchors({0, 0}, {1, 1});
  weapons->setSizeDelta({0, 0});
  auto group = [&](const char* name) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, strip);
    rt->setSizeDelta({100, 100});
    rt->setAnchoredPosition({150, 0});
    return rt;
  };
  menu->weapons.groupRect = weapons;
  menu->shields.groupRect = group("Shields");
  menu->bonuses.groupRect = group("Bonuses");
  struct Case {
    const char* change;
    std::function<void()> apply;
    float x;
    int zone;
  };
  // The cases run in order on the same objects, each starting from the layout the one before left.
  // The expected zones fit a zone 1 that starts at minus the weapons width and ends 100 further
  // on: at width 300, -350 lies between -300 and -400.
  const Case cases[] = {
      {"as made", [] {}, -350, 1},
      {"the strip widened",
       [&] {
         strip->setSizeDelta({400, 100});
       },
       -350, 0},
      {"read again", [] {}, -450, 1},
      {"the group moved to a narrow strip", [&] { weapons->SetParent(narrow); }, -150, 1},
      {"on the narrow strip", [] {}, -250, 2},
      {"the group's own width set",
       [&] {
         weapons->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
         weapons->setSizeDelta({50, 50});
       },
       -60, 1},
      {"the group taken away", [&] { menu->weapons.groupRect = nullptr; }, -120, 2},
  };
  for (const Case& c : cases) {
    c.apply();
    // No frame runs between the change and the reading, so a remembered width would fail: after
    // the strip widens to 400, -350 belongs to zone 0, while the old 300 would still give 1.
    EXPECT_EQ(menu->TabZone(c.x), c.zone) << c.change;
  }
}

}  // namespace
}  // namespace Brawler::Upgrades
