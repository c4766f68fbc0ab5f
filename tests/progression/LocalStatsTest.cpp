/*
 * Checks the counters of LocalStatsData, the LocalStatsMenu panel that prints them, and the way
 * they survive a restart. Most panel tests add counters, call SetStats() and read the text
 * components back, with small doubles supplying achievements and the rank badge. The save tests
 * compare files byte for byte across NextRun(), which drops the singletons and reads the disk
 * again. They cover enciphered records, plain JSON saves and the move from JSON back to the
 * enciphered form.
 */
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/LevelSettings.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/SaveFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progression/AchievementStats.h"
#include "progression/LocalStatsData.h"
#include "progression/LocalStatsMenu.h"
#include "progression/UpgradesData.h"

namespace Brawler {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// Supplies fixed totals to the panel. The 27 achievements appear as 81 tiers, three for each, and
// claimed is the number shown before the slash.
struct Achievements : AchievementStats {
  int claimed = 0, count = 27;
  int GetStatistic(StatName) override { return 0; }
  void IncrementLocalStat(StatName, int, bool) override {}
  void ShowNewAchievements() override {}
  int ClaimedTiers() override { return claimed; }
  int AchievementCount() override { return count; }
};

// Counts the calls, so a test can tell that filling the panel also refreshes the rank badge once.
struct Badge : IRankBadge {
  int shown = 0;
  void ShowRank() override { ++shown; }
  void AddRank(bool) override {}
};

class LocalStatsTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    // A static pointer to a member of this fixture, so TearDown clears it before the member is
    // destroyed.
    AchievementStats::instance = &achievements;
    stats = LocalStatsData::CreateInstance();
    auto* go = engine::GameObject::Create("Statistics");
    go->SetActive(false);
    menu = go->AddComponent<LocalStatsMenu>();
    // The lists are parallel: position i in each describes the same line, so they must grow
    // together. The order set here is the order in which Values() returns the texts.
    for (LocalStat stat :
         {LocalStat::pve, LocalStat::victories, LocalStat::koweapons, LocalStat::hand, LocalStat::achievements}) {
      menu->entryStats.push_back(stat);
      menu->entryNames.push_back(LocalizationString::Victories);
      menu->entryValues.push_back(engine::GameObject::Create("Value")->AddComponent<engine::Text>());
    }
    menu->storyImage = engine::GameObject::Create("Story")->AddComponent<engine::UiImage>();
    menu->finished = "sprites/finished.png";
    menu->notFinished = "sprites/notFinished.png";
    menu->rank = &badge;
    go->SetActive(true);
  }
  void TearDown() override { AchievementStats::instance = nullptr; }
  std::vector<std::string> Values() {
    std::vector<std::string> values;
    for (const auto& entry : menu->entries) values.push_back(entry.value->text());
    return values;
  }
  // A new run of the game reading its files afresh.
  void NextRun() {
    // Nothing is saved here, so only what already reached the disk comes back. UpgradesData is
    // dropped but not made again: a test that needs it must call CreateInstance() and replace its
    // old pointer.
    LocalStatsData::DestroyInstance();
    Upgrades::UpgradesData::DestroyInstance();
    engine.Frame(0.02f);
    stats = LocalStatsData::CreateInstance();
  }

  Achievements achievements;
  Badge badge;
  LocalStatsData* stats = nullptr;
  LocalStatsMenu* menu = nullptr;
};

TEST_F(LocalStatsTest, AFreshPlayerSeesZerosAndEveryAchievementTierStillToClaim) {
  menu->SetStats();
  EXPECT_EQ(Values(), (std::vector<std::string>{"0/0", "0", "0", "0", "0/81"}));
  EXPECT_EQ(badge.shown, 1);
  EXPECT_EQ(menu->storyImage->spritePath(), "sprites/notFinished.png");
  EXPECT_EQ(menu->entries[1].value->text(), "0");
}

TEST_F(LocalStatsTest, APanelFilledBeforeItWasEverShownShowsItsLinesAndTheirNames) {
  // The menu fills the panel just before it opens it: the panel has not woken yet then.
  auto* go = engine::GameObject::Create("Hidden");
  go->SetActive(false);
  auto* hidden = go->AddComponent<LocalStatsMenu>();
  auto* name = engine::GameObject::Create("Name")->AddComponent<engine::Text>();
  auto* value = engine::GameObject::Create("Value")->AddComponent<engine::Text>();
  // The lists are set while the object is inactive, so SetStats() itself has to build the entries
  // from them.
  hidden->entryStats = {LocalStat::victories};
  hidden->entryNames = {LocalizationString::Victories};
  hidden->entryNameTexts = {name};
  hidden->entryValues = {value};
  stats->AddLocalStat(LocalStat::victories);
  hidden->SetStats();
  EXPECT_EQ(value->text(), "1");
  EXPECT_EQ(name->text(), LocalizationLoader::GetString(LocalizationString::Victories));
  go->SetActive(true);
  // Waking afterwards must not build the entries a second time, which would leave two.
  EXPECT_EQ(hidden->entries.size(), 1u);
}

TEST_F(LocalStatsTest, ThePanelShowsTheCountersBattlesAndClaimedTiers) {
  // Two pve and one pvp battle share the first line as 2/1. The other counters stand alone, and
  // koweapons, never added, stays 0.
  for (LocalStat stat : {LocalStat::pve, LocalStat::pve, LocalStat::pvp, LocalStat::victories, LocalStat::hand})
    stats->AddLocalStat(stat);
  achievements.claimed = 2;
  SaveFile::Instance()->storySaveSettings.storyFinished = true;
  menu->SetStats();
  EXPECT_EQ(Values(), (std::vector<std::string>{"2/1", "1", "0", "1", "2/81"}));
  EXPECT_EQ(menu->storyImage->spritePath(), "sprites/finished.png");
}

TEST_F(LocalStatsTest, TheEncipheredFileComesBackByteForByteAndIgnoresUnknownCounters) {
  stats->AddLocalStat(LocalStat::victories);
  stats->AddLocalStat(LocalStat::quests);
  // No explicit save comes before this read: AddLocalStat writes the file itself.
  const std::string saved = ReadBytes(folder / "Save/LocalStatsData");
  NextRun();
  // Equal bytes after a load and a save need both a stable order of the counters and a cipher that
  // gives the same output for the same text.
  stats->SaveToDefaultPath();
  EXPECT_EQ(ReadBytes(folder / "Save/LocalStatsData"), saved);

  // The ordered JSON type keeps the keys in their saved order, so the added counter is the only
  // change made to the record.
  auto json = nlohmann::ordered_json::parse(MD5Cryptography().Decrypting(saved));
  json["stats"]["headshots"] = 9;
  WriteBytes(folder / "Save/LocalStatsData", MD5Cryptography().Encrypting(json.dump(2)));
  NextRun();
  EXPECT_EQ(stats->LastLoad().status, LoadStatus::Loaded);
  EXPECT_EQ(stats->GetLocalStat(LocalStat::victories), 1);
}

TEST_F(LocalStatsTest, JsonSavesComeBackByteForByte) {
  LevelSettings tuning;
  tuning.jsonSaves = true;
  // The source must be in place before NextRun() so that the new instances use JSON. It refers to
  // a local variable, so it is set back to null before the test ends.
  LevelSettings::activeSource = [&tuning] { return &tuning; };
  NextRun();
  stats->AddLocalStat(LocalStat::koweapons);
  auto* upgrades = Upgrades::UpgradesData::CreateInstance();
  upgrades->GetUpgradeData(WeaponType::Pistol, true)->damage = 1.5f;
  upgrades->SaveToDefaultPath();
  const std::string statsText = ReadBytes(folder / "localstats.json");
  const std::string upgradesText = ReadBytes(folder / "upgradesData.json");
  // rfind with position 0 can match only at the start, so this tests the prefix: two-space
  // indentation and the counter's name as its key.
  EXPECT_EQ(statsText.rfind("{\n  \"stats\": {\n    \"koweapons\": 1", 0), 0u);
  NextRun();
  upgrades = Upgrades::UpgradesData::CreateInstance();
  stats->SaveToDefaultPath();
  upgrades->SaveToDefaultPath();
  EXPECT_EQ(ReadBytes(folder / "localstats.json"), statsText);
  EXPECT_EQ(ReadBytes(folder / "upgradesData.json"), upgradesText);
  EXPECT_FALSE(Exists(folder / "Save/LocalStatsData"));
  LevelSettings::activeSource = nullptr;

  // Switched back to enciphered saves, each file moves once into its record and goes.
  NextRun();
  // The old JSON files are gone once both instances exist, without a save by the test, so the move
  // happens while they load.
  upgrades = Upgrades::UpgradesData::CreateInstance();
  EXPECT_FALSE(Exists(folder / "localstats.json"));
  EXPECT_FALSE(Exists(folder / "upgradesData.json"));
  EXPECT_EQ(stats->GetLocalStat(LocalStat::koweapons), 1);
  // Only the pistol was changed, yet the record holds an entry for each weapon type.
  EXPECT_EQ(upgrades->localPlayer.weaponUpgrades.size(), EnumCount<WeaponType>());
  EXPECT_FLOAT_EQ(upgrades->GetUpgradeData(WeaponType::Pistol, true)->damage, 1.5f);
}

}  // namespace
}  // namespace Brawler
