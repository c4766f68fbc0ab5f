/*
 * Covers the hero roster from the price cards to the saved list of unlocked heroes. The plain
 * tests work on values in memory: which heroes are locked, what a card costs, which card matches a
 * balance and whether the cards cover the roster. The HeroSaveTest cases use the fixture's folder
 * to write, edit and reload save files, and run HeroUnlocker and HeroesAPI on top of them.
 * SaveFile is a singleton shared by these parts, so tests drop it and run a frame when they need
 * to see what is really on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "FoundationTest.h"
#include "foundation/ApplicationInstaller.h"
#include "foundation/LoadManager.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/Log.h"
#include "progression/CheckForCharacter.h"
#include "progression/HeroUnlocker.h"
#include "progression/HeroesAPI.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Puts the price into the field that belongs to the buying type and leaves the others at their
// defaults. priceCoins and PriceCoins are separate fields: the first is for cards sold for coins
// alone, the second for cards sold for coins or souls. Types with no case here, such as Ads and
// Roulette, get no price at all.
HeroCard Card(HeroType hero, HeroBuyingType buying, int price, HeroRareType rare = HeroRareType::normal) {
  HeroCard card;
  card.hero = hero;
  card.buyingType = buying;
  card.rareType = rare;
  switch (buying) {
    case HeroBuyingType::Coins:
      card.priceCoins = price;
      break;
    case HeroBuyingType::Souls:
      card.priceSouls = price;
      break;
    case HeroBuyingType::CoinsAndSouls:
      card.PriceCoins = card.PriceSouls = price;
      break;
    case HeroBuyingType::SoulsAndRoulette:
      card.PriceSoulsRoulette = price;
      break;
    default:
      break;
  }
  return card;
}

std::vector<HeroType> AllHeroes() {
  std::vector<HeroType> all;
  // Starts at 1 to skip HeroType::None. The default hero, Man, is included.
  for (size_t i = 1; i < EnumCount<HeroType>(); ++i) all.push_back(static_cast<HeroType>(i));
  return all;
}

TEST(HeroRosterTest, LockedHeroesNeverIncludeNoHeroOrTheDefaultHero) {
  HeroSaveSettings heroes;
  const auto closed = heroes.GetClosedSkins();
  // The two missing are None and Man. Man counts as unlocked although the saved list is empty.
  EXPECT_EQ(closed.size(), EnumCount<HeroType>() - 2);
  EXPECT_EQ(std::count(closed.begin(), closed.end(), HeroType::None), 0);
  EXPECT_EQ(std::count(closed.begin(), closed.end(), HeroType::Man), 0);
  EXPECT_TRUE(heroes.IsUnlocked(HeroType::Man));
  EXPECT_TRUE(std::is_sorted(closed.begin(), closed.end()));
  heroes.unlockedHeroes = {HeroType::Robot, HeroType::Leia};
  // Two more heroes are owned, so four are missing from the full count.
  EXPECT_EQ(heroes.GetClosedSkins().size(), EnumCount<HeroType>() - 4);
  heroes.unlockedHeroes = AllHeroes();
  EXPECT_TRUE(heroes.GetClosedSkins().empty());
}

TEST(HeroRosterTest, EachBuyingTypeHasItsOwnPrice) {
  struct Case {
    HeroBuyingType buying;
    int coins, souls;
  };
  // Each row gives what the two getters must return for a price of 7. A card for souls and
  // roulette costs souls, while ads and roulette cards cost neither currency.
  for (const Case c : {Case{HeroBuyingType::Coins, 7, 0}, Case{HeroBuyingType::Souls, 0, 7},
                       Case{HeroBuyingType::CoinsAndSouls, 7, 7}, Case{HeroBuyingType::SoulsAndRoulette, 0, 7},
                       Case{HeroBuyingType::Ads, 0, 0}, Case{HeroBuyingType::Roulette, 0, 0}}) {
    HeroCard card = Card(HeroType::Ninja, c.buying, 7);
    // Set on each card, whatever its type, to show that the ads price never turns up as coins or
    // souls.
    card.priceAds = 7;
    EXPECT_EQ(card._priceCoins(), c.coins) << EnumName(c.buying);
    EXPECT_EQ(card._priceSouls(), c.souls) << EnumName(c.buying);
  }
}

TEST(HeroRosterTest, ThePriceMatchLooksAtSoulsFirstAndTakesTheLaterCard) {
  Settings settings;
  settings.heroStoreData.heroes = {
      Card(HeroType::Ninja, HeroBuyingType::Souls, 30), Card(HeroType::Venom, HeroBuyingType::SoulsAndRoulette, 30),
      Card(HeroType::Pirate, HeroBuyingType::Coins, 800), Card(HeroType::Potter, HeroBuyingType::CoinsAndSouls, 1200)};
  const std::vector<HeroType> closed = {HeroType::Ninja, HeroType::Venom, HeroType::Pirate, HeroType::Potter};
  const std::vector<HeroType> onlyNinja = {HeroType::Ninja};
  const std::vector<HeroType> none;
  struct Case {
    const char* name;
    int coins, souls;
    const std::vector<HeroType>* closed;
    HeroType found;
  };
  // A match needs the exact price: 801 coins do not find the card at 800. Any souls balance
  // selects the souls search, so 800 coins with 1 soul find nothing. Ninja and Venom both cost 30
  // souls, and Venom wins as the later card unless it is missing from the locked list. An empty
  // list and a null one both give None.
  const std::vector<Case> cases = {
      {"two cards at the souls balance", 0, 30, &closed, HeroType::Venom},
      {"the later card is owned", 0, 30, &onlyNinja, HeroType::Ninja},
      {"one soul rules out the coin search", 800, 1, &closed, HeroType::None},
      {"coins alone", 800, 0, &closed, HeroType::Pirate},
      {"coins or souls card by its coins", 1200, 0, &closed, HeroType::Potter},
      {"nothing at that price", 801, 0, &closed, HeroType::None},
      {"no balance", 0, 0, &closed, HeroType::None},
      {"no locked heroes", 800, 0, &none, HeroType::None},
      {"no list", 800, 0, nullptr, HeroType::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckForCharacter::GetCharacter(c.coins, c.souls, settings, c.closed), c.found) << c.name;
}

TEST(HeroRosterTest, TheCardCheckNamesEveryHeroWithoutExactlyOneCard) {
  HeroStoreData cards;
  // One card for each hero but Sam, then a second Ninja, a card of None and a card with a value
  // outside the enum, so each kind of problem occurs once.
  for (HeroType hero : AllHeroes())
    if (hero != HeroType::Sam) cards.heroes.push_back(Card(hero, HeroBuyingType::Coins, 100));
  cards.heroes.push_back(Card(HeroType::Ninja, HeroBuyingType::Coins, 1));
  cards.heroes.push_back(Card(HeroType::None, HeroBuyingType::Coins, 1));
  cards.heroes.push_back(Card(static_cast<HeroType>(77), HeroBuyingType::Coins, 1));
  const auto problems = cards.CheckCards();
  // The order is part of the check: faults of the cards come in card order, and heroes without a
  // card follow.
  EXPECT_EQ(problems, (std::vector<std::string>{"the hero Ninja has a second card", "a card is of no hero",
                                                "a card is of the unknown hero 77", "the hero Sam has no card"}));
  EXPECT_EQ(cards.Find(HeroType::Ninja)->priceCoins, 100);  // the first card counts
  EXPECT_EQ(cards.Find(HeroType::Sam), nullptr);
}

TEST(HeroRosterTest, UnknownHeroNamesAreNotHeroes) {
  // The name must match exactly, letter case included. None is a name in the enum but still gives
  // no hero.
  EXPECT_EQ(HeroFromName("Witcher"), HeroType::Witcher);
  EXPECT_EQ(HeroFromName("None"), std::nullopt);
  EXPECT_EQ(HeroFromName("Batman"), std::nullopt);
  EXPECT_EQ(HeroFromName("witcher"), std::nullopt);
}

// Adds nothing of its own. It gives the tests that touch files the fixture's folder and engine
// under a separate suite name.
class HeroSaveTest : public test::FoundationTest {};

TEST_F(HeroSaveTest, TheShippedCardsCoverEveryHeroAndTheFirstHeroIsCheap) {
  // The capture must exist before the asset is loaded, or a message logged during the load would
  // be missed.
  engine::LogCapture log;
  const auto settings = Settings::LoadAsset();
  EXPECT_FALSE(log.Contains("Hero cards"));
  EXPECT_TRUE(settings->heroStoreData.CheckCards().empty());
  ASSERT_EQ(settings->heroStoreData.heroes.size(), EnumCount<HeroType>() - 1);
  // Starting from INT_MAX makes the final check fail if no hero but the default one has a price in
  // coins.
  int cheapest = INT_MAX;
  for (const HeroCard& card : settings->heroStoreData.heroes) {
    EXPECT_EQ(card.name, EnumName(card.hero));
    if (card.hero != HeroType::Man && card._priceCoins() > 0) cheapest = std::min(cheapest, card._priceCoins());
  }
  // A new player holds 500 coins: the first hero is theirs at once or after a few matches.
  EXPECT_LE(cheapest, 1000);
  EXPECT_EQ(settings->heroStoreData.Find(HeroType::JackSparrow)->buyingType, HeroBuyingType::StoryMode1);
}

TEST_F(HeroSaveTest, UnknownHeroesInTheSaveAreLeftOutAndTheRestIsRead) {
  SaveFile* save = SaveFile::Instance();
  save->heroSaveSettings.unlockedHeroes = {HeroType::Robot};
  save->storySaveSettings.storyFinished = true;
  save->Save();
  // The record is deciphered, changed as JSON and enciphered again, so the load gets a well-formed
  // file whose only oddities are the values set below.
  auto json = nlohmann::ordered_json::parse(MD5Cryptography().Decrypting(ReadBytes(folder / "Save/Settings.asset")));
  // 6 is Robot and 3 is Ninja, and both are kept in this order. 99 is outside the enum and 0 is
  // None, so both are dropped.
  json["heroSaveSettings"]["unlockedHeroes"] = {6, 99, 0, 3};
  // An unknown selected hero falls back to Man, the default one.
  json["heroSaveSettings"]["selectedHero"] = 99;
  // nlohmann reads a list of pairs that each begin with a string as an object, so this is a map
  // from hero name to count. Batman is left out and named in the log.
  json["heroSaveSettings"]["keysAdsWathced"] = {{"Witcher", 2}, {"Batman", 5}};
  WriteBytes(folder / "Save/Settings.asset", MD5Cryptography().Encrypting(json.dump(2)));
  engine::LogCapture log;
  ASSERT_TRUE(save->Load().HasData());
  EXPECT_EQ(save->heroSaveSettings.unlockedHeroes, (std::vector<HeroType>{HeroType::Robot, HeroType::Ninja}));
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::Man);
  EXPECT_EQ(save->heroSaveSettings.keysAdsWathced.size(), 1u);
  EXPECT_EQ(save->heroSaveSettings.keysAdsWathced.at(HeroType::Witcher), 2);
  EXPECT_TRUE(save->storySaveSettings.storyFinished);
  EXPECT_TRUE(log.Contains("Batman"));
  // Loading into the same object must replace the list. Appending would leave four heroes here.
  save->Load();
  EXPECT_EQ(save->heroSaveSettings.unlockedHeroes.size(), 2u);  // twice in a row, each hero once
}

TEST_F(HeroSaveTest, HeroRecordsComeBackByteForByteInBothForms) {
  SaveFile* save = SaveFile::Instance();
  // The heroes are deliberately not in enum order, so a load or save that sorted them would change
  // the bytes.
  save->heroSaveSettings.unlockedHeroes = {HeroType::SailorMoon, HeroType::Ninja};
  save->heroSaveSettings.selectedHero = HeroType::Ninja;
  save->heroSaveSettings.keysAdsWathced = {{HeroType::Robot, 3}, {HeroType::Witcher, 1}};
  save->Save();
  const std::string enciphered = ReadBytes(folder / "Save/Settings.asset");
  SaveFile::DestroyInstance();
  engine.Frame(0.02f);
  // Instance() makes a new object that reads the file, and saving it at once must give the same
  // text and the same cipher output.
  SaveFile::Instance()->Save();
  EXPECT_EQ(ReadBytes(folder / "Save/Settings.asset"), enciphered);

  CharacterObject pirate;
  pirate.characterType = HeroType::Pirate;
  pirate.isUnlocked = true;
  pirate.adsShowed = 2;
  LoadManager::SaveCharacterData(pirate);
  const std::string plain = ReadBytes(folder / "Save/Characters/Pirate.json");
  // The record is read and written straight back. The file is named after the hero, so both saves
  // go to Pirate.json.
  LoadManager::SaveCharacterData(LoadManager::LoadCharacterData(pirate));
  EXPECT_EQ(ReadBytes(folder / "Save/Characters/Pirate.json"), plain);
}

// The store's event and buttons, as the unlocker sees them.
struct Store : IHeroUnlockEvent, IButtonViewOnUnlock, IProgressionAnalytics {
  // Handed out by reference, so the test plays the store by invoking it. views and steps record
  // what the unlocker calls in return.
  engine::Event<HeroType> unlocked;
  std::vector<HeroBuyingType> views;
  std::vector<int> steps;
  engine::Event<HeroType>& OnUnlockHeroEvent() override { return unlocked; }
  void SetupButtonViewOnUnlock(HeroBuyingType buyingType) override { views.push_back(buyingType); }
  void IncrementCoins(int) override {}
  void IncrementSouls(int) override {}
  void LogTutorialSteps(int step) override { steps.push_back(step); }
};

TEST_F(HeroSaveTest, AnUnlockSelectsAndSavesANewHeroOnly) {
  Store store;
  // A global pointer to a local object, so it must be set back to null before the test returns.
  ProgressionLinks::analytics = &store;
  Settings settings;
  settings.heroStoreData.heroes = {Card(HeroType::SailorMoon, HeroBuyingType::Coins, 500),
                                   Card(HeroType::Robot, HeroBuyingType::Ads, 5)};
  HeroUnlocker unlocker;
  unlocker.Construct(&settings, &store, &store);
  unlocker.Initialize();
  store.unlocked.Invoke(HeroType::SailorMoon);
  store.unlocked.Invoke(HeroType::Robot);
  SaveFile* save = SaveFile::Instance();
  // Unlocking Robot had made it the selected hero. SailorMoon is chosen by hand and saved, so if
  // the repeated unlock selected Robot again, the final check would show it.
  save->heroSaveSettings.selectedHero = HeroType::SailorMoon;
  save->Save();
  store.unlocked.Invoke(HeroType::Robot);  // owned already: not selected again
  store.unlocked.Invoke(HeroType::Man);    // the default hero is always owned
  // A value outside the enum must be ignored: it adds no hero and no button view.
  store.unlocked.Invoke(static_cast<HeroType>(99));
  // Dispose() ends the subscription. Ninja is unlocked just after it and must not appear in the
  // saved list.
  unlocker.Dispose();
  store.unlocked.Invoke(HeroType::Ninja);
  ProgressionLinks::analytics = nullptr;

  // A reload from disk, so the checks see what the unlocker saved and not what was left in memory.
  SaveFile::DestroyInstance();
  engine.Frame(0.02f);
  save = SaveFile::Instance();
  EXPECT_EQ(save->heroSaveSettings.unlockedHeroes, (std::vector<HeroType>{HeroType::SailorMoon, HeroType::Robot}));
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::SailorMoon);
  // Only the two real unlocks update the button view, each with the buying type of its own card.
  EXPECT_EQ(store.views, (std::vector<HeroBuyingType>{HeroBuyingType::Coins, HeroBuyingType::Ads}));
  // Two heroes were unlocked, but the tutorial step is logged just once.
  EXPECT_EQ(store.steps, std::vector<int>{16});
}

TEST_F(HeroSaveTest, RarityQuestionsNeedAMainSave) {
  struct Inspector : ISettingsInstanceInspector {
    bool exists = false;
    bool InstanceExist() override { return exists; }
  } inspector;
  Settings settings;
  settings.heroStoreData.heroes = {Card(HeroType::Ninja, HeroBuyingType::Coins, 1),
                                   Card(HeroType::Venom, HeroBuyingType::Souls, 1, HeroRareType::epic)};
  // The API keeps pointers to both locals, so flipping inspector.exists later changes its answers
  // without a new object.
  HeroesAPI api(&inspector, &settings);
  // Venom is epic and locked, yet the answer is false while the inspector reports no instance.
  EXPECT_FALSE(api.HasClosedSkins(HeroRareType::epic));
  inspector.exists = true;
  EXPECT_TRUE(api.HasClosedSkins(HeroRareType::epic));
  EXPECT_TRUE(api.HasClosedSkins(HeroRareType::normal));
  SaveFile::Instance()->heroSaveSettings.unlockedHeroes = AllHeroes();
  SaveFile::Instance()->Save();
  // With all heroes owned no rarity has a locked one left, although the cards are unchanged.
  EXPECT_FALSE(api.HasClosedSkins(HeroRareType::epic));
  EXPECT_FALSE(api.HasClosedSkins(HeroRareType::normal));
  EXPECT_EQ(api.GetHeroRarety(HeroType::Venom), HeroRareType::epic);
  // Sam has no card in these settings, so the rarity falls back to normal.
  EXPECT_EQ(api.GetHeroRarety(HeroType::Sam), HeroRareType::normal);
}

}  // namespace
}  // namespace Brawler
