/*
 * Checks the bonuses that RouletteModManager earns from lost matches, elapsed days, finished ads,
 * donations and game starts, and that they survive a restart. Events go in through the manager's
 * methods or the ad hook, and the bonuses are read back as chances, often after Restart has
 * replaced the manager with one that loads the saved records. Time moves only through the
 * fixture's clock, so a test advances it before it restarts or reads.
 */
#include <gtest/gtest.h>

#include "RouletteFixture.h"
#include "platform/core/TimeSpan.h"
#include "services/AdHooks.h"

namespace Brawler {
namespace {

using namespace Roulette;

class RouletteModsTest : public test::RouletteTest {
 protected:
  /// The next start of the game: a new manager reads the records back.
  RouletteModManager* Restart(RouletteModManager* old) {
    // The old manager must go first: while one is alive, a newly made one gives way to it and
    // would not take over the records.
    engine::Object::DestroyImmediate(old->gameObject());
    return MakeManager();
  }
  void Advance(int days) { now = now.AddDays(days); }
};

TEST_F(RouletteModsTest, EveryFiveLostMatchesInARowAddTenToEnergyAndAWinClearsThem) {
  auto* mods = MakeManager();
  struct Case {
    int losses;
    float bonus;
  };
  // The bonus is 10 for each full five losses: 9 losses still give 10, and the tenth gives 20.
  for (const Case c : {Case{4, 0}, Case{5, 10}, Case{9, 10}, Case{10, 20}}) {
    // A win first, so that losses from the previous case do not add to this streak.
    mods->OnLooseCount(false);
    for (int i = 0; i < c.losses; ++i) mods->OnLooseCount(true);
    EXPECT_EQ(mods->EnergyChance(), c.bonus) << c.losses;
  }
  // The last case left ten losses on record, so the new manager must come back with 20.
  mods = Restart(mods);
  EXPECT_EQ(mods->EnergyChance(), 20);
  mods->OnLooseCount(false);
  EXPECT_EQ(mods->EnergyChance(), 0);
}

TEST_F(RouletteModsTest, DayBonusesCountWholeDaysFromDatesKeptAcrossStarts) {
  auto* mods = MakeManager();
  mods->OnPurchaseCharacter();
  mods->OnPlayWithPeople();
  EXPECT_EQ(mods->SkinChance(), 0);
  struct Case {
    int days;
    float skin, elite;
  };
  int passed = 0;
  // Skins gain 2 per full five days and elites 4 per full fourteen: day 14 gives 2 x 2 and 1 x 4,
  // day 28 gives 5 x 2 and 2 x 4.
  for (const Case c : {Case{4, 0, 0}, Case{5, 2, 0}, Case{10, 4, 0}, Case{14, 4, 4}, Case{28, 10, 8}}) {
    // Cases give days since the start, so the clock moves by the difference from the previous
    // case.
    Advance(c.days - passed);
    passed = c.days;
    mods = Restart(mods);
    EXPECT_EQ(mods->SkinChance(), c.skin) << c.days;
    EXPECT_EQ(mods->EliteChance(), c.elite) << c.days;
  }
  // The present is read at each use: a run that goes on for days sees them.
  Advance(2);
  EXPECT_EQ(mods->SkinChance(), 12);
  // A clock set back gives no bonus, never a negative one.
  now = engine::DateTime(2020, 1, 1);
  EXPECT_EQ(mods->SkinChance(), 0);
  EXPECT_EQ(mods->EliteChance(), 0);
}

TEST_F(RouletteModsTest, ThePurchaseDateCountsOnAcrossTheNewYear) {
  now = engine::DateTime(2026, 12, 29, 10, 0, 0);
  auto* mods = MakeManager();
  mods->OnPurchaseCharacter();
  // Only 4 days and 23 hours have passed, but the calendar dates are five days apart, and that is
  // what earns the 2.
  now = engine::DateTime(2027, 1, 3, 9, 0, 0);
  EXPECT_EQ(mods->SkinChance(), 2);
}

TEST_F(RouletteModsTest, ANewPlayersDayBonusesStartAtTheFirstStart) {
  auto* mods = MakeManager();
  EXPECT_EQ(mods->SkinChance(), 0);
  EXPECT_EQ(mods->EliteChance(), 0);
  EXPECT_FALSE(mods->IsDonateActual());
  // With no purchase or match recorded, fifteen days after the first start give 3 x 2 for skins
  // and 1 x 4 for elites.
  Advance(15);
  mods = Restart(mods);
  EXPECT_EQ(mods->SkinChance(), 6);
  EXPECT_EQ(mods->EliteChance(), 4);
}

TEST_F(RouletteModsTest, FinishedAdsRaiseEveryRareBonusThroughTheAdHook) {
  auto* mods = MakeManager();
  for (int i = 0; i < 3; ++i) AdHooks::AdFinished();
  for (GroupType type : {GroupType::coins, GroupType::skins, GroupType::epickSkinsAndLevelPacks, GroupType::energy,
                         GroupType::premium, GroupType::souls})
    EXPECT_EQ(mods->AddShowedAdsChanceToRare(type), 3) << EnumName(type);
  // Clears the ad count of one group; the others keep theirs, also after the restart.
  mods->DecreaseShowedAdsChance(GroupType::coins);
  mods = Restart(mods);
  EXPECT_EQ(mods->AddShowedAdsChanceToRare(GroupType::coins), 0);
  EXPECT_EQ(mods->AddShowedAdsChanceToRare(GroupType::souls), 3);
  // Finished ads must leave the donation date at its unset value.
  EXPECT_EQ(mods->donationData.dateTimeOfLastDonation.value, engine::DateTime::MinValue);
}

TEST_F(RouletteModsTest, ADonationMakesRarePrizesWeighWithTheLowerExponentForFourteenDays) {
  auto* mods = MakeManager();
  Item rare = test::Prize(RewardType::coins, ItemType::rare, 700, 3);
  Item normal = test::Prize(RewardType::coins, ItemType::normal, 100, 3);
  rare.Chance();
  EXPECT_EQ(rare.k, 1.0f);
  mods->OnDonate();
  // The fourteenth day still counts in full; one second later the donation has lapsed.
  Advance(14);
  EXPECT_TRUE(mods->IsDonateActual());
  // The exponent falls from 1 to 0.7, so the weight is 3/5 x 3^0.7, about 1.29, where it was 1.8.
  // The normal prize keeps its weight.
  EXPECT_FLOAT_EQ(rare.Chance(), 3.0f / 5.0f * static_cast<float>(std::pow(3.0, double(0.7f))));
  EXPECT_EQ(normal.Chance(), test::Prize(RewardType::coins, ItemType::normal, 100, 3).Chance());
  now = now.AddTicks(engine::TimeSpan::TicksPerSecond);
  EXPECT_FALSE(mods->IsDonateActual());
}

TEST_F(RouletteModsTest, GameStartsInAGameWeekEarnThePremiumBonusUntilOneIsWon) {
  PremiumAccountData week;
  // The week began yesterday, so today and the two days advanced below all fall inside it.
  week.firstDayOfGameWeek = now.AddDays(-1);
  SaveAndLoad::SavePremiumMod(week);
  auto* mods = MakeManager();
  EXPECT_EQ(mods->premiumAccountData.timesPlayerEnteringTheGameInWeek, 1);
  mods = Restart(mods);  // the same day counts once
  EXPECT_EQ(mods->premiumAccountData.timesPlayerEnteringTheGameInWeek, 1);
  Advance(1);
  mods = Restart(mods);
  Advance(1);
  mods = Restart(mods);
  EXPECT_EQ(mods->premiumAccountData.timesPlayerEnteringTheGameInWeek, 3);
  EXPECT_EQ(mods->PremiumChance(), 80);
  // Winning ends the bonus and also stops the counting: the start on the next day leaves the count
  // at 3.
  mods->DecreaseOnePremium();
  EXPECT_FALSE(mods->GetOnePAWonTime());
  EXPECT_EQ(mods->PremiumChance(), 0);
  Advance(1);
  mods = Restart(mods);
  EXPECT_EQ(mods->premiumAccountData.timesPlayerEnteringTheGameInWeek, 3);
}

TEST_F(RouletteModsTest, OneManagerPerRunFillsTheHooksAndALaterCopyLeavesIt) {
  auto* first = MakeManager();
  // One loss marks the first manager, so the checks below can tell that its data was kept.
  first->OnLooseCount(true);
  EXPECT_EQ(ProgressionLinks::roulette, first);
  EXPECT_EQ(engine::FindObjectOfType<IRouletteModManager>(), first);
  auto* second = MakeManager();
  // The second manager is gone from the scene once a frame has passed, so the objects are counted
  // after it.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(RouletteModManager::Instance, first);
  EXPECT_EQ(first->energyData.losesCount, 1);
  EXPECT_EQ(ProgressionLinks::roulette, first);
  EXPECT_EQ(engine::FindObjectsOfType<RouletteModManager>().size(), 1u);
  (void)second;
  // Destroying the manager must also empty the static hooks, or later calls would reach a dead
  // object.
  engine::Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(RouletteModManager::Instance, nullptr);
  EXPECT_EQ(ProgressionLinks::roulette, nullptr);
  EXPECT_FALSE(AdHooks::adFinished);
}

}  // namespace
}  // namespace Brawler
