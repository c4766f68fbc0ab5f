/*
 * Gives the roulette tests a scripted random source, short builders for prizes, groups and hero
 * cards, and a base fixture. SetUp puts the script and a test clock into process-wide hooks, and
 * TearDown clears both, so a derived fixture that overrides either must call the base version. A
 * test steers draws by filling the script's queues and moves time by changing now.
 */
#pragma once

#include <deque>
#include <memory>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "rewards/RouletteModManager.h"
#include "rewards/RouletteRandom.h"
#include "rewards/RouletteTable.h"

namespace Brawler::test {

/// Hands out the values it was given, then the lower end of each range.
struct ScriptedRandom : Roulette::IRouletteRandom {
  std::deque<float> floats;
  std::deque<int> ints;
  // A queued value is returned without clamping, so a test can draw outside the range, such as 99
  // against a total of 3.
  float Range(float min, float) override {
    if (floats.empty()) return min;
    const float v = floats.front();
    floats.pop_front();
    return v;
  }
  int Range(int min, int) override {
    if (ints.empty()) return min;
    const int v = ints.front();
    ints.pop_front();
    return v;
  }
};

// The prize's groupType is left at its default; a test that uses a prize outside a table sets it
// by hand.
inline Roulette::Item Prize(Roulette::RewardType type, Roulette::ItemType rarity, int count, float max,
                            const std::string& sprite = "p.png") {
  Roulette::Item item;
  item.type = type;
  item.itemType = rarity;
  item.count = count;
  item.max = max;
  item.sprite = sprite;
  return item;
}

inline Roulette::Group MakeGroup(Roulette::GroupType type, float max, std::vector<Roulette::Item> items) {
  Roulette::Group group;
  group.groupType = type;
  group.max = max;
  group.itemsInGroup = std::move(items);
  return group;
}

inline HeroCard RouletteCard(HeroType hero, HeroRareType rarity) {
  HeroCard card;
  card.hero = hero;
  card.rareType = rarity;
  card.SetName();
  return card;
}

/// A data folder, an engine, a profile past the guided menu, a main save and a small roster.
class RouletteTest : public FoundationTest {
 protected:
  void SetUp() override {
    random = std::make_shared<ScriptedRandom>();
    Roulette::RouletteRandom::Set(random);
    // Reads now at each call, so a manager already made sees time move. It captures the fixture
    // and must not outlive it.
    Roulette::RouletteModManager::clock = [this] { return now; };
    profile = PlayerGlobalSettings::CreateInstance();
    profile->customMenu = 5;
    settings.heroStoreData.heroes = {
        RouletteCard(HeroType::Joker, HeroRareType::normal), RouletteCard(HeroType::Ninja, HeroRareType::normal),
        RouletteCard(HeroType::HarleyQueen, HeroRareType::epic), RouletteCard(HeroType::Venom, HeroRareType::epic)};
    table.Construct(&settings);
  }
  void TearDown() override {
    Roulette::RouletteRandom::Set(nullptr);
    Roulette::RouletteModManager::clock = nullptr;
  }
  Roulette::RouletteModManager* MakeManager() {
    return engine::GameObject::Create("RouletteMods")->AddComponent<Roulette::RouletteModManager>();
  }
  // Replaces the whole list instead of adding to it, then writes the save.
  void Unlock(std::vector<HeroType> heroes) {
    SaveFile* save = SaveFile::Instance();
    save->heroSaveSettings.unlockedHeroes = std::move(heroes);
    save->Save();
  }
  /// Unlocks every hero but those given.
  void LockOnly(std::vector<HeroType> locked) {
    std::vector<HeroType> unlocked;
    // Starts at 1, so the enum's value 0 never counts as unlocked.
    for (size_t i = 1; i < EnumCount<HeroType>(); ++i) {
      const auto hero = static_cast<HeroType>(i);
      if (std::find(locked.begin(), locked.end(), hero) == locked.end()) unlocked.push_back(hero);
    }
    Unlock(unlocked);
  }

  engine::DateTime now = engine::DateTime(2026, 3, 10, 12, 0, 0);
  std::shared_ptr<ScriptedRandom> random;
  PlayerGlobalSettings* profile = nullptr;
  // Declared before the table, which is given its address, and so destroyed after it.
  Settings settings;
  RouletteTable table;
};

}  // namespace Brawler::test
