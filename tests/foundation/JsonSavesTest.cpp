/*
 * Runs the same save and load checks over a table of records while the JSON-saves switch is on.
 * Cases() gives each record its file names, expected keys and small functions to create, destroy,
 * change and check it, so the three tests need no knowledge of the record in hand. The fixture
 * wakes a GlobalController with the switch set, drops the records made by then and empties the
 * data folder. Each loop pass then creates a record, looks at the files on disk or at the live
 * instance, and destroys it before the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Log.h"
#include "progression/LocalStatsData.h"
#include "progression/UpgradesData.h"
#include "startup/GlobalController.h"

namespace Brawler {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// One record that the JSON-saves switch moves between its enciphered file and a plain JSON file.
struct JsonRecordCase {
  const char* name;
  const char* jsonFile;           // under the data folder
  const char* encipheredFile;     // the file it keeps when the switch is off
  // Order matters here: the first test compares this list with the file's keys element by element.
  std::vector<std::string> keys;  // the JSON file's keys, in order
  std::function<void()> create;
  std::function<void()> destroy;
  std::function<void()> changeAndSave;
  // Reads the live instance, so it may be called only between create and destroy.
  std::function<bool()> holdsChange;
};

// Gives the profile's saved form without making the singleton, which would touch the data folder.
class ProfileFields : public SavedFields<PlayerGlobalSettingsData> {};

std::vector<JsonRecordCase> Cases() {
  std::vector<std::string> profileKeys;
  // The profile's expected keys come from a default object, so a field added to the profile needs
  // no change in this table.
  const nlohmann::ordered_json defaults = ProfileFields().ToSaveJson();
  for (auto it = defaults.begin(); it != defaults.end(); ++it) profileKeys.push_back(it.key());
  return {
      {"profile", "settings.json", "Save/PlayerGlobalSettings", profileKeys,
       [] { PlayerGlobalSettings::CreateInstance(); }, [] { PlayerGlobalSettings::DestroyInstance(); },
       [] {
         PlayerGlobalSettings::Instance()->points = 4321;
         PlayerGlobalSettings::Instance()->levelsPlays = {"Level 2"};
         PlayerGlobalSettings::Instance()->SaveToDefaultPath();
       },
       [] {
         return PlayerGlobalSettings::Instance()->points == 4321 &&
                PlayerGlobalSettings::Instance()->levelsPlays == std::vector<std::string>{"Level 2"};
       }},
      {"local statistics",
       "localstats.json",
       "Save/LocalStatsData",
       {"stats", "name", "hideFlags"},
       [] { LocalStatsData::CreateInstance(); },
       [] { LocalStatsData::DestroyInstance(); },
       [] { LocalStatsData::Instance()->AddLocalStat(LocalStat::quests); },
       [] { return LocalStatsData::Instance()->GetLocalStat(LocalStat::quests) == 1; }},
      // The upgrades file of JSON saves holds the local player's lists alone.
      {"upgrades",
       "upgradesData.json",
       "Save/UpgradesData",
       {"weaponUpgrades", "shieldUpgrades", "bonusUpgrades"},
       [] { Upgrades::UpgradesData::CreateInstance(); },
       [] { Upgrades::UpgradesData::DestroyInstance(); },
       [] {
         // 1.5 is exact in binary, so the comparison after the round trip through JSON text can
         // use == without a tolerance.
         Upgrades::UpgradesData::Instance()->GetUpgradeData(WeaponType::Pistol, true)->damage = 1.5f;
         Upgrades::UpgradesData::Instance()->SaveToDefaultPath();
       },
       [] {
         const auto& weapons = Upgrades::UpgradesData::Instance()->localPlayer.weaponUpgrades;
         // The size is checked beside the value because a load that appended the saved entries to
         // those already there would leave more than 11.
         return weapons.size() == 11 &&
                Upgrades::UpgradesData::Instance()->GetUpgradeData(WeaponType::Pistol, true)->damage == 1.5f;
       }},
  };
}

class JsonSavesTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    // The controller's settings say JSON saves before its wake-up loads the records.
    engine::GameObject* go = engine::GameObject::Create("Global");
    // The object is off while the component is added, which holds back the wake-up until the
    // settings are in place.
    go->SetActive(false);
    auto* global = go->AddComponent<GlobalController>();
    global->gameSettings = std::make_shared<LevelSettings>();
    global->gameSettings->jsonSaves = true;
    go->SetActive(true);
    ASSERT_TRUE(GlobalController::JsonSaves());
    // Each case makes its own record afresh.
    PlayerGlobalSettings::DestroyInstance();
    LocalStatsData::DestroyInstance();
    Upgrades::UpgradesData::DestroyInstance();
    // The frame comes before the wipe so that a record that saves itself while going cannot leave
    // a file in the emptied folder.
    engine.Frame(0.02f);
    std::string error;
    ASSERT_TRUE(engine::DataFolder::WipeContents(&error)) << error;
  }
  // Plays a restart of the game: once the old instance is gone, the new one can have the changed
  // values only from the file.
  void NextRun(const JsonRecordCase& record) {
    record.destroy();
    engine.Frame(0.02f);
    record.create();
  }
};

TEST_F(JsonSavesTest, ARecordStartsItsPlainJsonFileInItsOwnForm) {
  for (const JsonRecordCase& record : Cases()) {
    SCOPED_TRACE(record.name);
    record.create();
    const std::string text = ReadBytes(folder / record.jsonFile);
    ASSERT_FALSE(text.empty());
    // Searching backwards from position 0 can match only at the very start, so the result is 0 or
    // npos.
    EXPECT_EQ(text.rfind("{\n  \"", 0), 0u);  // plain, indented by two
    // The ordered type keeps the keys as the file has them; the plain json type would sort them
    // and hide a changed order.
    const auto json = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, record.keys);
    EXPECT_FALSE(Exists(folder / record.encipheredFile));
    record.destroy();
  }
}

TEST_F(JsonSavesTest, SavedValuesComeBackFromTheJsonFile) {
  for (const JsonRecordCase& record : Cases()) {
    SCOPED_TRACE(record.name);
    record.create();
    // The statistics case has no save call in its change, so it also shows that a counted
    // statistic reaches the file without one.
    record.changeAndSave();
    NextRun(record);
    EXPECT_TRUE(record.holdsChange());
    EXPECT_FALSE(Exists(folder / record.encipheredFile));
    record.destroy();
  }
}

TEST_F(JsonSavesTest, AnUnreadableJsonFileIsSetAsideNotOverwritten) {
  for (const JsonRecordCase& record : Cases()) {
    SCOPED_TRACE(record.name);
    WriteBytes(folder / record.jsonFile, "{ not json");
    engine::LogCapture log;
    record.create();
    // The bytes must be the same as those written, so the player's damaged file is still there to
    // be recovered.
    EXPECT_EQ(ReadBytes(folder / (std::string(record.jsonFile) + ".unreadable")), "{ not json");
    record.destroy();
  }
  // The set-aside file is tried again and still does not read: the profile is not a new player's.
  EXPECT_EQ(PlayerGlobalSettings::CreateInstance()->LastLoad().status, LoadStatus::Unreadable);
  EXPECT_TRUE(Exists(folder / "settings.json.unreadable"));
}

}  // namespace
}  // namespace Brawler
