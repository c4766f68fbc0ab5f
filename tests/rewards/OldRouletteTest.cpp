// The roulette's earlier form, which nothing in play draws from: its installer's bindings, its
// counters in the main save's roulette section, its draw and its exchanges.
#include <gtest/gtest.h>

#include "RouletteFixture.h"
#include "foundation/ApplicationInstaller.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/UiImage.h"
#include "progression/HeroesAPI.h"
#include "rewards/OldRoulette.h"

namespace Brawler {
namespace {

using namespace OldRoulette;

// Builds a prize by hand. Reward type, rarity and count together are what its counters are looked
// up by; max goes into its weight in the draw.
Item OldPrize(RewardType reward, RareType rarity, int count, float max, const std::string& sprite = "p.png") {
  Item item;
  item.rewardType = reward;
  item.rareType = rarity;
  item.count = count;
  item.max = max;
  item.sprite = sprite;
  return item;
}

Group OldGroup(GroupType type, float max, std::vector<Item> items) {
  Group group;
  group.groupType = type;
  group.max = max;
  group.itemsInGroup = std::move(items);
  return group;
}

class OldRouletteTest : public test::RouletteTest {
 protected:
  // The tests address the groups by index, so their order here matters: 0 is coins, 1 is energy, 2
  // is souls. The table receives its helpers and the inspector before InitializeTable runs.
  void SetUp() override {
    RouletteTest::SetUp();
    table.groups = {OldGroup(GroupType::coins, 3,
                             {OldPrize(RewardType::coins, RareType::normal, 100, 3, "small.png"),
                              OldPrize(RewardType::coins, RareType::rare, 700, 1, "large.png")}),
                    OldGroup(GroupType::energy, 2, {OldPrize(RewardType::energy, RareType::normal, 2, 2)}),
                    OldGroup(GroupType::souls, 1, {OldPrize(RewardType::souls, RareType::normal, 20, 1, "souls.png")})};
    exchanger.exchangePricingEnergy = {110, 220, 330, 440};
    exchanger.settings = &settings;
    table.Construct(&settings, &exchanger, &mods, &controller);
    table.inspector = &inspector;
    table.InitializeTable();
  }
  /// Counters for the coins group and its 100-coins prize in the main save's section.
  void AddCounters(int groupTries, int groupGoods, int prizeTries, int prizeGoods) {
    // Adds one more group entry on each call and does not look for an existing one, so a test
    // should call it once. The prize entry matches just the 100-coins prize, which leaves the
    // 700-coins prize, energy and souls without counters.
    GroupMod mod;
    mod.groupType = GroupType::coins;
    mod.formulaData = {groupTries, groupGoods};
    mod.itemMods.push_back(ItemMod{RewardType::coins, RareType::normal, 100, {prizeTries, prizeGoods}});
    SaveFile::Instance()->rouletteModificationsAsset.rouletteItemsData.groupMods.push_back(mod);
    SaveFile::Instance()->Save();
  }

  // The table is given the addresses of these helpers. It is declared last and so is destroyed
  // first, before anything it points to.
  SettingsInstanceInspector inspector;
  RewardExchanger exchanger;
  RouletteModificationManager mods;
  RouletteFormulaDataController controller;
  OldRoulette::Table table;
};

TEST_F(OldRouletteTest, TheInstallerBindsOnlyWhatIsMissingAndSharesOneInstancePerService) {
  engine::DiContainer container;
  OldRoulette::Table own;
  // The table and the settings are bound before the installer runs, so it has to leave both
  // bindings alone.
  container.Bind<OldRoulette::Table>().FromInstance(&own).AsSingle();
  container.Bind<Settings>().FromInstance(&settings).AsSingle();
  auto* installerObject = engine::GameObject::Create("RouletteInstaller");
  auto* installer = installerObject->AddComponent<RouletteInstaller>();
  installer->energyExchangePricing = {1, 2, 3, 4};
  installer->InstallBindings(container);
  EXPECT_EQ(container.Resolve<OldRoulette::Table>(), &own);
  // The pricing is bound to the installer's own field by address, not to a copy.
  EXPECT_EQ(container.Resolve<RewardExchanger::ExchangePricing>(), &installer->energyExchangePricing);
  auto* exchange = container.Resolve<RewardExchanger>();
  // The interfaces resolve to interface pointers. Casting back to the class allows a comparison of
  // addresses, which shows that one exchanger serves both interfaces and its own type.
  EXPECT_EQ(dynamic_cast<RewardExchanger*>(container.Resolve<IEnergyExchangeable>()), exchange);
  EXPECT_EQ(dynamic_cast<RewardExchanger*>(container.Resolve<IHeroExchangeable>()), exchange);
  // The installer's prices reached the exchanger: the third of {1, 2, 3, 4} is 3.
  EXPECT_EQ(exchange->exchangePricingEnergy.priceForThreeUnits, 3);
  auto* modifications = container.Resolve<RouletteModificationManager>();
  EXPECT_EQ(dynamic_cast<RouletteModificationManager*>(container.Resolve<IEnergyInspector>()), modifications);
  EXPECT_EQ(dynamic_cast<RouletteModificationManager*>(container.Resolve<IDonateActualInspector>()), modifications);
  EXPECT_NE(container.Resolve<IRouletteFormulaController>(), nullptr);
}

TEST_F(OldRouletteTest, CountersLiveInTheMainSavesSectionAndAWindowStartsAgainAtItsLength) {
  AddCounters(4, 1, 0, 0);
  Group& coins = table.groups[0];
  // The group stands at 4 tries and 1 win. This spin would be the fifth, so both counters go back
  // to 0 instead of reaching 5 and 2.
  coins.ModifyData(true, true, true);  // the fifth spin closes the window
  RouletteItemsData& data = SaveFile::Instance()->rouletteModificationsAsset.rouletteItemsData;
  EXPECT_EQ(GetGroupData(data, GroupType::coins)->tries, 0);
  EXPECT_EQ(GetGroupData(data, GroupType::coins)->goods, 0);
  coins.itemsInGroup[0].ModifyData(true, true, true);
  // Reading the save again shows that ModifyData wrote the prize's win to disk. The reference
  // taken above is used after this, so Load has to fill the same object in place.
  SaveFile::Instance()->Load();
  EXPECT_EQ(GetItemData(data, GroupType::coins, RewardType::coins, RareType::normal, 100)->goods, 1);
  // A prize without counters in the section changes nothing.
  engine::LogCapture log;
  // The 700-coins prize has no entry, so the call logs that and returns without creating one. A
  // lookup of missing counters likewise gives null.
  coins.itemsInGroup[1].ModifyData(true, false, false);
  EXPECT_TRUE(log.Contains("no counters of prize 700 coins"));
  EXPECT_EQ(GetItemData(data, GroupType::energy, RewardType::energy, RareType::normal, 2), nullptr);
}

TEST_F(OldRouletteTest, TheDrawWeighsMissingCountersAsAFreshWindowAndKeepsItsPrize) {
  AddCounters(0, 3, 0, 3);  // coins won to its ceiling: weight 0
  table.ValidateTable();
  EXPECT_FLOAT_EQ(table.groups[0].rangeTo, 0.0f);
  // Energy has no counters and is weighed as if at 0 tries and 0 wins: its ceiling 2 over the
  // window of 5, times 2, gives 0.8. Coins take up no width in front of it.
  EXPECT_FLOAT_EQ(table.groups[1].rangeTo, 2.0f / 5 * 2);
  // The first number picks the group and the second the prize in it. 0.5 lies between 0 and 0.8,
  // which is energy.
  random->floats = {0.5f, 0.1f};
  const Item drawn = table.PickItem();
  EXPECT_EQ(drawn.groupType, GroupType::energy);
  ASSERT_TRUE(table.pickedItem.has_value());
  EXPECT_EQ(table.pickedItem->count, 2);
  // 99 lies beyond every range, so no group is hit and the fallback decides.
  random->floats = {99.0f, 99.0f};
  EXPECT_EQ(table.PickItem().groupType, GroupType::energy);  // the fallback: the heaviest group
  // A set customMenu value overrides the draw: 1 gives the 700-coins prize, and 3 gives a count of
  // 3 that no prize in the table has.
  profile->customMenu = 1;
  EXPECT_EQ(table.PickItem().count, 700);
  profile->customMenu = 3;
  EXPECT_EQ(table.PickItem().count, 3);
  // The forced count went into the returned item only; the table's energy prize keeps its 2.
  EXPECT_EQ(table.groups[1].itemsInGroup[0].count, 2);
}

TEST_F(OldRouletteTest, PickedPrizesAreExchangedForCoinsOrSoulsWhenThePlayerCannotUseThem) {
  RouletteRewardVizualization::VizSettings viz;
  viz.indexOfRewardedCard = 1;
  for (int i = 0; i < 3; ++i)
    viz.allCards.emplace_back(engine::GameObject::Create("Card")->AddComponent<engine::UiImage>());
  RouletteRewardVizualization cards;
  cards.Construct(&table, &settings, &viz);
  exchanger.setupRewardedCard = &cards;
  // The pick is set by hand to leave the random draw out of this test.
  table.pickedItem = table.groups[1].itemsInGroup[0];
  // At 5 the energy prize is exchanged: 2 units take the second price, 220 coins. At 4, further
  // down, the same prize stays energy.
  std::optional<Item> energy = table.GetPickedItem(5);
  ASSERT_TRUE(energy.has_value());
  EXPECT_EQ(energy->groupType, GroupType::coins);
  EXPECT_EQ(energy->count, 220);
  // The rewarded card, index 1, gets the picture of the larger coins prize, although 220 is nearer
  // to the small one.
  EXPECT_EQ(viz.allCards[1]->spritePath(), "large.png");
  // Taking the prize empties the pick, so it has to be set again before the next call.
  EXPECT_FALSE(table.pickedItem.has_value());
  table.pickedItem = table.groups[1].itemsInGroup[0];
  EXPECT_EQ(table.GetPickedItem(4)->groupType, GroupType::energy);
  // A hero prize while no hero of that rarity is locked.
  LockOnly({HeroType::Ninja});
  SettingsInstanceInspector inspector;
  HeroesAPI api(&inspector, &settings);
  // The question is about the hero's rarity and not the hero alone: Joker is kept as a hero prize
  // while Ninja is locked, but Venom is exchanged.
  EXPECT_FALSE(exchanger.IsExchangeHero(HeroType::Joker, api));
  EXPECT_TRUE(exchanger.IsExchangeHero(HeroType::Venom, api));
  Item hero = OldPrize(RewardType::skins, RareType::normal, 1, 1);
  EXPECT_EQ(exchanger.ExchangeHero(HeroType::Venom, api, table.groups[0], table.groups[2], hero).count, 300);
  // ExchangeHero does not ask IsExchangeHero itself. It converts Joker too, so the caller has to
  // check first.
  EXPECT_EQ(exchanger.ExchangeHero(HeroType::Joker, api, table.groups[0], table.groups[2], hero).count, 2700);
}

TEST_F(OldRouletteTest, TheModifiersReadTheMainSavesSection) {
  // The values are set in memory without a save, so the modifiers must read the live section and
  // not a copy taken earlier.
  RouletteModificationsAsset& section = SaveFile::Instance()->rouletteModificationsAsset;
  section.lossesCount_EnergyMod = 10;
  section.showedAds_SoulsMod = 3;
  section.timesPlayerEnteringTheGameInWeek_PremiumAccMod = 3;
  // A fixed clock keeps the day limits exact: a donation 14 days old still counts, one 15 days old
  // does not.
  mods.clock = [this] { return now; };
  section.dateTimeLastDonationWasMade_DonationsMod = now.AddDays(-14);
  EXPECT_EQ(mods.EnergyChance(), 20);
  EXPECT_EQ(mods.AddShowedAdsChanceToRare(GroupType::souls), 3);
  EXPECT_EQ(mods.PremiumChance(true), 80);
  // With false the chance is 0 whatever the section's count of visits says.
  EXPECT_EQ(mods.PremiumChance(false), 0);
  EXPECT_TRUE(mods.IsDonateActual());
  section.dateTimeLastDonationWasMade_DonationsMod = now.AddDays(-15);
  EXPECT_FALSE(mods.IsDonateActual());
}

}  // namespace
}  // namespace Brawler
