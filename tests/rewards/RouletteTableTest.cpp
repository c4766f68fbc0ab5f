/*
 * Checks how the roulette table turns weights into a drawn prize, what it hands out for that
 * prize, and how claims feed back into the weights. Weights are laid end to end as intervals,
 * PickItem draws once for the group and once for the prize in it, GetItem swaps a prize the player
 * cannot use, and CountClaim moves the counters that the next weights depend on. Tests on the
 * fixture call LayOut first, and ValidateTable again after changing counters or bonuses. The last
 * tests check a layout for faults and the shipped one for its average value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "RouletteFixture.h"
#include "platform/ui/UiImage.h"

namespace Brawler {
namespace {

using namespace Roulette;
using test::MakeGroup;
using test::Prize;

class RouletteTableTest : public test::RouletteTest {
 protected:
  // coins (max 3): 100, 200, 700 rare; energy (max 2): 1, 3; skins (max 1): a hero, an epic hero.
  void LayOut() {
    table.groups = {MakeGroup(GroupType::coins, 3,
                              {Prize(RewardType::coins, ItemType::normal, 100, 3, "small.png"),
                               Prize(RewardType::coins, ItemType::normal, 200, 2, "small.png"),
                               Prize(RewardType::coins, ItemType::rare, 700, 1, "large.png")}),
                    MakeGroup(GroupType::energy, 2,
                              {Prize(RewardType::energy, ItemType::normal, 1, 2, "energy.png"),
                               Prize(RewardType::energy, ItemType::rare, 3, 1, "energy.png")}),
                    MakeGroup(GroupType::skins, 1,
                              {Prize(RewardType::skins, ItemType::normal, 1, 1, "hero.png"),
                               Prize(RewardType::skins, ItemType::rare, 2, 1, "epic.png")}),
                    MakeGroup(GroupType::souls, 1, {Prize(RewardType::souls, ItemType::normal, 10, 1, "souls.png")})};
    // The prices for one to four energy: one energy is worth 110 coins and three are worth 330.
    table.exchangePricing = {110, 220, 330, 440};
    // Ties each prize to its group and its counters; the tests below read both from the table and
    // from copies of its prizes.
    table.InitializeAllGroups();
  }
  // A reference to the table's own prize; assigning it to an Item makes the copy that a claim
  // works on.
  Item& TablePrize(size_t group, size_t item) { return table.groups[group].itemsInGroup[item]; }
};

TEST(RouletteWeightTest, TheWeightInSinglePrecisionAndItsGuards) {
  struct Case {
    float max;
    int length;
    float k;
    int tries, goods;
    float expected;
  };
  // The base is the ceiling minus the wins, and left is the window's length minus the spins made.
  // With max 3, length 5, one spin and one win this is 2/4 x 2 = 1.
  auto single = [](float base, int left, float k) {
    return (base / static_cast<float>(left)) * static_cast<float>(std::pow(double(base), double(k)));
  };
  // 1.8 at the window's start, 1 after a win on the first spin, 9 after four spins without one.
  EXPECT_FLOAT_EQ(single(3, 5, 1), 1.8f);
  // Once the spins reach the window's length, the divisor stays at 1: both 5 and 7 spins give 3/1
  // x 3 = 9.
  for (const Case c : {Case{3, 5, 1, 0, 0, single(3, 5, 1)}, Case{3, 5, 1, 1, 1, 1.0f}, Case{3, 5, 1, 4, 0, 9.0f},
                       Case{2.5f, 5, 0.7f, 2, 1, single(1.5f, 3, 0.7f)},
                       Case{3, 5, 1, 0, 3, 0.0f},     // won as often as the ceiling allows
                       Case{3, 5, 0.7f, 0, 4, 0.0f},  // past the ceiling: no power of a negative number
                       Case{3, 5, 1, 5, 0, 9.0f},     // a spent window never divides by zero
                       Case{3, 5, 1, 7, 0, 9.0f}}) {
    RouletteReward counters{"", GroupType::coins, c.tries, c.goods};
    const float weight = Weight(c.max, c.length, c.k, counters);
    // Compared exactly, so the weight must be computed in the same single-precision steps as the
    // expected value.
    EXPECT_EQ(weight, c.expected) << c.max << " " << c.tries << " " << c.goods;
    EXPECT_TRUE(std::isfinite(weight));
  }
}

TEST_F(RouletteTableTest, RangesTotalsAndPercentagesCarryTheBonusInTheTotalsOnly) {
  LayOut();
  auto* mods = MakeManager();
  // Set directly on the manager's data. The table picks the bonuses up in ValidateTable, so that
  // call has to come after these lines.
  mods->energyData.losesCount = 5;  // energy bonus 10
  mods->energyData.ShowedAds = 2;   // +2 on the rare energy prize
  table.ValidateTable();
  const Group& coins = table.groups[0];
  const Group& energy = table.groups[1];
  EXPECT_FLOAT_EQ(coins.rangeFrom, 0);
  // Groups are laid out by their plain weights, 3/5 x 3 = 1.8 for coins and 2/5 x 2 = 0.8 for
  // energy; the bonus of 10 does not widen the energy group.
  EXPECT_FLOAT_EQ(coins.rangeTo, 1.8f);
  EXPECT_FLOAT_EQ(energy.rangeFrom, 1.8f);
  EXPECT_FLOAT_EQ(energy.rangeTo, 1.8f + 0.8f);
  // energy: 1 weighs 2/5*2 = 0.8 (+10), 3 weighs 1/5 = 0.2 (+10 +2)
  EXPECT_FLOAT_EQ(energy.itemsInGroup[0].rangeTo, 10.8f);
  EXPECT_FLOAT_EQ(energy.itemsInGroup[1].rangeFrom, 10.8f);
  // The second interval starts where the first ends: 10.8 + 0.2 + 10 + 2 = 23.
  EXPECT_FLOAT_EQ(energy.itemsInGroup[1].rangeTo, 23.0f);
  EXPECT_FLOAT_EQ(energy.totalChanceHelperI, 23.0f);
  // The shown percentage divides the plain weight by the total with bonuses, about 3.5, while the
  // prize's interval covers about 47 percent of the draws.
  EXPECT_FLOAT_EQ(energy.itemsInGroup[0].percent, 0.8f / 23.0f * 100);
  EXPECT_FLOAT_EQ(table.totalChanceHelperG, 1.8f + 0.8f + 0.2f + 0.2f);
  // Without bonuses on the groups the four weights add up to 3, so coins get 60 percent.
  EXPECT_FLOAT_EQ(coins.percent, 1.8f / 3.0f * 100);
}

TEST_F(RouletteTableTest, ADrawOnABoundaryTakesTheEarlierGroupAndPrize) {
  LayOut();
  // The first value picks the group and the second the prize. Both intervals happen to end at 1.8,
  // because the 100 coins prize has the same ceiling of 3 as its group.
  random->floats = {1.8f, 1.8f};  // the coins/energy boundary, then the 100/200 coins boundary
  const Item prize = table.PickItem();
  EXPECT_EQ(prize.groupType, GroupType::coins);
  EXPECT_EQ(prize.count, 100);
  // 2.0 lies in the energy group, from 1.8 to 2.6, and 0.8 is the end of its first prize. No
  // manager exists in this test, so no bonus shifts the ranges.
  random->floats = {2.0f, 0.8f};
  const Item energy = table.PickItem();
  EXPECT_EQ(energy.groupType, GroupType::energy);
  EXPECT_EQ(energy.count, 1);
}

TEST_F(RouletteTableTest, DrawsOutsideEveryIntervalFallBackToTheHeaviest) {
  LayOut();
  random->floats = {99.0f, 99.0f};
  const Item prize = table.PickItem();
  EXPECT_EQ(prize.groupType, GroupType::coins);  // the group of highest weight
  EXPECT_EQ(prize.count, 100);                   // its prize of highest weight
  // A prize at its ceiling weighs 0 and can still come from the fallback.
  table.groups[3].itemsInGroup[0].data->goods = 1;
  table.ValidateTable();
  EXPECT_EQ(table.groups[3].itemsInGroup[0].Chance(), 0.0f);
  // 2.9 falls in the souls group, from 2.8 to 3.0; 5.0 misses its empty interval, and its one
  // prize is taken as the heaviest.
  random->floats = {2.9f, 5.0f};
  EXPECT_EQ(table.PickItem().count, 10);
}

TEST_F(RouletteTableTest, GuidedStepsForceTheLargestCoinsAndEnergyOnACopy) {
  LayOut();
  profile->customMenu = 1;
  EXPECT_EQ(table.PickItem().count, 700);
  profile->customMenu = 3;
  // The table's largest energy prize is 3 and the guide adds one. Picking twice shows that the
  // addition does not pile up.
  EXPECT_EQ(table.PickItem().count, 4);
  EXPECT_EQ(table.PickItem().count, 4);  // the table's prize stays 3
  EXPECT_EQ(TablePrize(1, 1).count, 3);
  EXPECT_TRUE(random->floats.empty());
  // The counters of a forced prize go to the table prize's file.
  Item forced = table.PickItem();
  table.CountClaim(forced);
  EXPECT_EQ(SaveAndLoad::LoadRewardAsset(RouletteReward{"3 energy"}, GroupType::energy)->goods, 1);
  // A counter file is named by count and type, so using the copy's count of 4 would have opened a
  // second file.
  EXPECT_FALSE(test::Exists(folder / "Save/rew/ folder energy/4 energy"));
}

TEST_F(RouletteTableTest, EnergyIsExchangedForCoinsAtFiveEnergyAfterTheGuidedMenu) {
  LayOut();
  // The pick is set directly, which skips the draw and tests the exchange alone.
  table.pickedItem = TablePrize(1, 0);
  // The argument is compared with the limit: 4 is still below it and the energy stays, while 5
  // turns it into coins.
  EXPECT_EQ(table.GetItem(4).groupType, GroupType::energy);
  const Item exchanged = table.GetItem(5);
  EXPECT_EQ(exchanged.groupType, GroupType::coins);
  EXPECT_EQ(exchanged.type, RewardType::coins);
  EXPECT_EQ(exchanged.count, 110);
  EXPECT_EQ(exchanged.sprite, "small.png");  // the first coins prize of at least 110 is 200
  table.pickedItem = TablePrize(1, 1);
  // Three energy take the third price, 330.
  EXPECT_EQ(table.GetItem(9).count, 330);
  // Before the guide is over, energy is not exchanged even at 9.
  profile->customMenu = 4;
  EXPECT_EQ(table.GetItem(9).groupType, GroupType::energy);
  // The table's prize and its file name stay as drawn.
  EXPECT_EQ(TablePrize(1, 1).groupType, GroupType::energy);
  EXPECT_EQ(TablePrize(1, 1).FileName(), "3 energy");
}

TEST_F(RouletteTableTest, PickedHeroesFavourTheGuideHeroesWhileTheyAreLocked) {
  LayOut();
  Unlock({HeroType::Man});
  // The script is empty, so any draw returns the lower end of its range and the pick does not
  // vary.
  EXPECT_EQ(table.GetLockedHeroType(), HeroType::Joker);
  EXPECT_EQ(table.GetSpecialLockedHeroType(), HeroType::HarleyQueen);
  // With Joker and HarleyQueen owned, the picks move on to the remaining locked heroes, one normal
  // and one epic.
  LockOnly({HeroType::Ninja, HeroType::Venom});
  EXPECT_EQ(table.GetLockedHeroType(), HeroType::Ninja);
  EXPECT_EQ(table.GetSpecialLockedHeroType(), HeroType::Venom);
  LockOnly({});
  // With nobody locked there is no hero to pick, and None later makes the prize an exchange.
  EXPECT_EQ(table.GetLockedHeroType(), HeroType::None);
}

TEST_F(RouletteTableTest, HeroPrizesNobodyCanUseBecomeCoinsOrSouls) {
  LayOut();
  table.allCards.clear();
  // The one locked hero is epic, which does not help a normal hero prize.
  LockOnly({HeroType::Venom});  // no normal hero is locked
  table.pickedItem = TablePrize(2, 0);
  table.pickedCharacter = HeroType::None;
  const Item coins = table.GetItem(0);
  EXPECT_EQ(coins.groupType, GroupType::coins);
  EXPECT_EQ(coins.count, RouletteTable::HeroExchangeCoins);
  // The picture is that of the 700 coins prize, the largest in the group.
  EXPECT_EQ(coins.sprite, "large.png");
  // A rare prize without a picked epic hero goes by its rarity: souls.
  LockOnly({});
  table.pickedItem = TablePrize(2, 1);
  table.pickedSpecialCharacter = HeroType::None;
  const Item souls = table.GetItem(0);
  EXPECT_EQ(souls.groupType, GroupType::souls);
  EXPECT_EQ(souls.count, RouletteTable::HeroExchangeSouls);
  // A picked hero that is already owned is never granted.
  LockOnly({HeroType::Ninja});
  // Joker is picked but owned, so coins are paid; with the locked Ninja the same prize stays a
  // hero.
  table.pickedItem = TablePrize(2, 0);
  table.pickedCharacter = HeroType::Joker;
  EXPECT_EQ(table.GetItem(0).groupType, GroupType::coins);
  table.pickedCharacter = HeroType::Ninja;
  EXPECT_EQ(table.GetItem(0).groupType, GroupType::skins);
  // An epic card's exchange pays souls.
  EXPECT_EQ(table.ExchangeCharacter(HeroType::Venom, TablePrize(2, 0)).count, RouletteTable::HeroExchangeSouls);
  // The exchanges above work on copies, and the table's own prize must still be a hero.
  EXPECT_EQ(TablePrize(2, 0).groupType, GroupType::skins);
}

TEST_F(RouletteTableTest, TheLevelPackIsTheFirstClosedOneAndNoneWhenAllAreOpen) {
  LayOut();
  // Pack 0 is open and 1 is not, so 1 is chosen although later ones are closed too.
  profile->OpenedPacks() = {0, 2};
  table.GetRandomLevelPack();
  EXPECT_TRUE(table.hasClosedLevelPack);
  EXPECT_EQ(table.closedLevelPack, 1);
  // All five in reverse order: the search goes by what the list contains, not by its order.
  profile->OpenedPacks() = {4, 3, 2, 1, 0};
  table.GetRandomLevelPack();
  EXPECT_FALSE(table.hasClosedLevelPack);
  Item pack = Prize(RewardType::levelPacks, ItemType::normal, 1, 1);
  // The small table has no group for level packs, so the prize is built outside it and its group
  // is set by hand.
  pack.groupType = GroupType::epickSkinsAndLevelPacks;
  table.pickedItem = pack;
  const Item coins = table.GetItem(0);
  EXPECT_EQ(coins.groupType, GroupType::coins);
  EXPECT_EQ(coins.count, RouletteTable::LevelPackExchangeCoins);
}

TEST_F(RouletteTableTest, AClaimCountsTheWinThenEverySpinAndFiveSpinsCloseTheWindow) {
  LayOut();
  Item won = TablePrize(0, 2);  // the copy the screen holds
  // Claiming the copy has to reach the counters of the table's own prize, and the file as well.
  table.CountClaim(won);
  EXPECT_EQ(TablePrize(0, 2).data->goods, 1);
  EXPECT_EQ(TablePrize(0, 2).data->tries, 1);
  EXPECT_EQ(table.groups[0].data->goods, 1);
  // Every claim is a spin for the whole table: groups and prizes that did not win gain a try but
  // no win.
  EXPECT_EQ(table.groups[1].data->tries, 1);
  EXPECT_EQ(TablePrize(1, 0).data->tries, 1);
  const auto file = SaveAndLoad::LoadRewardAsset(RouletteReward{"700 coins"}, GroupType::coins);
  EXPECT_EQ(file->goods, 1);
  EXPECT_EQ(file->tries, 1);
  // These are spins two to four of a window of five.
  for (int spin = 0; spin < 3; ++spin) {
    Item again = TablePrize(1, 0);
    table.CountClaim(again);
  }
  EXPECT_EQ(table.groups[0].data->tries, 4);
  // The fifth spin closes the window, and tries and wins go back to 0 for all groups, in the files
  // too: the energy prize was won four times and reads 0.
  Item last = TablePrize(1, 0);
  table.CountClaim(last);
  for (const Group& group : table.groups) {
    EXPECT_EQ(group.data->tries, 0);
    EXPECT_EQ(group.data->goods, 0);
  }
  EXPECT_EQ(SaveAndLoad::LoadRewardAsset(RouletteReward{"1 energy"}, GroupType::energy)->goods, 0);
}

TEST_F(RouletteTableTest, ASeededRunOfManyDrawsFollowsTheWeights) {
  LayOut();
  auto* mods = MakeManager();
  mods->coinData.ShowedAds = 1;  // the rare coins prize gets +1
  // Replaces the scripted source with a seeded one for this test; the fixture's TearDown removes
  // it.
  Roulette::RouletteRandom::Set(std::make_shared<SeededRouletteRandom>(12345));
  // Without this the ranges would still be those laid out before the ad bonus was set.
  table.ValidateTable();
  constexpr int draws = 40000;
  std::map<std::string, int> seen;
  for (int i = 0; i < draws; ++i) {
    const Item prize = table.PickItem();
    // Group, count and rarity together name a prize uniquely in this table, so they can serve as
    // the key.
    ++seen[EnumName(prize.groupType) + "/" + std::to_string(prize.count) + "/" + EnumName(prize.itemType)];
  }
  for (const Group& group : table.groups)
    for (const Item& item : group.itemsInGroup) {
      // The chance within the group times the chance of the group. For 700 coins the interval is
      // 0.2 + 1 = 1.2 of 3.8, and with 60 percent for the group the share is about 0.19.
      const double share = (item.rangeTo - item.rangeFrom) / group.totalChanceHelperI * group.percent / 100.0;
      const double got =
          seen[EnumName(group.groupType) + "/" + std::to_string(item.count) + "/" + EnumName(item.itemType)] /
          double(draws);
      // With 40000 draws the standard deviation of a share is at most 0.0025, so the tolerance is
      // almost five times that.
      EXPECT_NEAR(got, share, 0.012) << EnumName(group.groupType) << " " << item.count;
    }
}

TEST_F(RouletteTableTest, TheTableRunDressesTheCardsAndPicksTheHeroes) {
  LayOut();
  Unlock({HeroType::Man});
  std::vector<engine::UiImage*> cards;
  for (int i = 0; i < 6; ++i) {
    cards.push_back(engine::GameObject::Create("Card")->AddComponent<engine::UiImage>());
    table.allCards.emplace_back(cards.back());
  }
  // 2.0 picks the energy group and 0.1 its first prize, one energy.
  random->floats = {2.0f, 0.1f};  // energy, 1
  // Read in pairs of group and prize, one pair for each card but the fifth, which shows the drawn
  // prize: small coins, souls, large energy, the epic hero, large coins.
  random->ints = {0, 0, 3, 0, 1, 1, 2, 1, 0, 2};
  auto* host = engine::GameObject::Create("Host")->AddComponent<engine::UiImage>();
  // The host component carries the table's run over the following frames.
  table.AwakeTable(*host);
  EXPECT_EQ(table.pickedItem.count, 1);
  EXPECT_EQ(table.pickedCharacter, HeroType::Joker);
  // The normal hero is there as soon as the call returns; the epic hero and the cards are checked
  // after two frames.
  engine.Frame(1.0f / 60);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(table.pickedSpecialCharacter, HeroType::HarleyQueen);
  EXPECT_EQ(cards[4]->spritePath(), "energy.png");
  EXPECT_EQ(cards[0]->spritePath(), "small.png");
  EXPECT_EQ(cards[1]->spritePath(), "souls.png");
  EXPECT_EQ(cards[2]->spritePath(), "energy.png");
  EXPECT_EQ(cards[3]->spritePath(), "epic.png");
  EXPECT_EQ(cards[5]->spritePath(), "large.png");
}

TEST(RouletteLayoutTest, TheValidatorRefusesSharedFilesPrizesWithoutAGrantAndEmptyGroups) {
  RouletteTable broken;
  // Each group breaks one rule, except skins, which breaks two. The shared counter file comes from
  // equal counts and types, since rarity is not part of the file's name.
  broken.groups = {
      MakeGroup(GroupType::coins, 3,
                {Prize(RewardType::coins, ItemType::normal, 100, 3), Prize(RewardType::coins, ItemType::rare, 100, 3)}),
      MakeGroup(GroupType::premium, 1, {Prize(RewardType::premium, ItemType::normal, 1, 1)}),
      MakeGroup(
          GroupType::skins, 1,
          {Prize(RewardType::skins, ItemType::epic, 1, 1), Prize(RewardType::epickSkins, ItemType::normal, 2, 1)}),
      MakeGroup(GroupType::souls, 1, {})};
  const std::vector<std::string> faults = broken.LayoutFaults();
  // Looks for part of a message, so the words around it may change without breaking the test.
  auto has = [&](const std::string& text) {
    for (const std::string& f : faults)
      if (f.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("coins, prize \"100 coins\": two prizes share one counter file"));
  EXPECT_TRUE(has("premium, prize \"1 premium\": nothing grants this prize"));
  EXPECT_TRUE(has("skins, prize \"1 skins\": a hero prize is normal or rare"));
  EXPECT_TRUE(has("skins, prize \"2 epickSkins\": nothing grants this prize"));
  EXPECT_TRUE(has("group souls has no prizes"));
  // The exact number shows that no fault is reported twice and that nothing else is found wrong.
  EXPECT_EQ(faults.size(), 5u);
}

TEST(RouletteLayoutTest, TheShippedTableIsValidAndASpinPaysAboutAWonMatch) {
  RouletteTable shipped;
  std::string error;
  // Stops the test on failure, since an empty layout would make the sums below meaningless.
  ASSERT_TRUE(shipped.LoadLayout("Settings/RouletteTable.json", &error)) << error;
  for (const std::string& fault : shipped.LayoutFaults()) ADD_FAILURE() << fault;
  // The value of a fresh window's spin in coins (docs/roulette.md): souls at 9 coins, energy at the
  // one-energy exchange price, a hero or a level pack at its coin exchange.
  double total = 0, value = 0;
  // The total of the group weights has to be known before a group's share can be taken, so this is
  // a pass of its own. Empty counters mean a window with no spins yet.
  for (const Group& group : shipped.groups) total += Weight(group.max, group.length, group.k, {});
  for (const Group& group : shipped.groups) {
    double weights = 0, pays = 0;
    for (const Item& item : group.itemsInGroup) {
      const double w = Weight(item.max, item.length, item.k, {});
      weights += w;
      const double coins = group.groupType == GroupType::coins   ? item.count
                           : group.groupType == GroupType::souls ? item.count * 9.0
                           : group.groupType == GroupType::energy
                               ? item.count * shipped.exchangePricing.PriceForOneEnergy
                               : 2700.0;
      // Sums weight times value, so that dividing by the sum of weights gives the group's average
      // prize.
      pays += w * coins;
    }
    // The group's chance times its average prize; the sum over all groups is the expected value of
    // one spin in coins.
    value += Weight(group.max, group.length, group.k, {}) / total * pays / weights;
  }
  EXPECT_GT(value, 220);
  EXPECT_LT(value, 400);
}

}  // namespace
}  // namespace Brawler
