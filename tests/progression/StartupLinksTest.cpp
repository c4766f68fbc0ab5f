// Progression inside the started game: start-up's controller connects the daily quests, and the
// shipped tables price and sell the first upgrade.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "progression/CoinsHandler.h"
#include "progression/ProgressionLinks.h"
#include "progression/UpgradesData.h"
#include "rewards/DailyQuestData.h"
#include "startup/GlobalController.h"

namespace Brawler {
namespace {

class StartupLinksTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine::GameObject::Create("Global")->AddComponent<GlobalController>();
    profile = PlayerGlobalSettings::Instance();
    ASSERT_NE(profile, nullptr);
    profile->customMenu = 5;  // daily statistics count once the guided menu is over
  }
  void TearDown() override {
    // The links start-up made outlive this test's engine; the next test starts without them.
    LevelSettings::activeSource = nullptr;
    ProgressionLinks::dailyQuests = nullptr;
    ProgressionLinks::analytics = nullptr;
  }
  int Daily(DailyStatName stat) { return DailyQuestData::Find()->statisticList[static_cast<size_t>(stat)].intValue; }

  PlayerGlobalSettings* profile = nullptr;
};

TEST_F(StartupLinksTest, CoinChangesAndPurchaseStepsReachTheDailyQuests) {
  auto* coins = engine::GameObject::Create("Coins")->AddComponent<CoinsHandler>();
  coins->AddCoins(40, false, false, false);
  coins->AddCoinsAnimation(-10, false, false);
  EXPECT_EQ(Daily(DailyStatName::coinsGot), 40);
  EXPECT_EQ(Daily(DailyStatName::spendCoins), 10);

  // A new player's 500 coins buy the pistol's first level, and the next costs 100 more.
  auto* upgrades = Upgrades::UpgradesData::Instance();
  const Upgrades::UpgradeSettings* tables = upgrades->Settings();
  ASSERT_NE(tables, nullptr);
  const auto* pistol = tables->Find(WeaponType::Pistol);
  ASSERT_NE(pistol, nullptr);
  const int price = upgrades->GetCoinPrice(*pistol);
  EXPECT_LE(price, 500);
  int id = -1;
  coins->AddCoins(-price, false, false, false);
  ASSERT_TRUE(upgrades->Upgrade(WeaponType::Pistol, id));
  EXPECT_EQ(upgrades->GetCoinPrice(*pistol), price + 100);
  EXPECT_EQ(Daily(DailyStatName::upgrade), 1);
  EXPECT_GT(
      upgrades->GetUpgradeData(WeaponType::Pistol, true)->GetValue(static_cast<Upgrades::WeaponUpgradeField>(id)) *
          pistol->tier1.GetFieldValue(static_cast<Upgrades::WeaponUpgradeField>(id)),
      0);  // the raised stat moved the way its tier goes
}

}  // namespace
}  // namespace Brawler
