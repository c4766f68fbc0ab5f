#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FoundationTest.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/core/Log.h"
#include "progression/LocalStatsData.h"
#include "progression/UpgradesData.h"
#include "rewards/DailyQuestData.h"
#include "startup/GlobalController.h"

namespace Brawler {
namespace {

using Json = nlohmann::ordered_json;
using test::ReadBytes;
using test::WriteBytes;

// Every value of a record's saved text moved off its default, so that a field the save drops, mixes
// up or resets shows: numbers change, switches flip, texts and dates get values of their own. The
// kinds that name list entries ("type", "statName") and the object keys stay.
void Fill(Json& j, int& n, const std::string& key = {}) {
  if (key == "name" || key == "hideFlags" || key == "type" || key == "statName") return;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) Fill(it.value(), n, it.key());
  } else if (j.is_array()) {
    for (auto& element : j) Fill(element, n, key);
  } else if (j.is_boolean()) {
    j = !j.get<bool>();
  } else if (j.is_number_integer()) {
    j = j.get<long long>() + ++n;
  } else if (j.is_number_float()) {
    j = 0.25 * ++n;
  } else if (j.is_string()) {
    const std::string text = j.get<std::string>();
    const bool date = text.size() >= 19 && text[4] == '-' && text[10] == 'T';
    char stamp[40];
    ++n;
    std::snprintf(stamp, sizeof stamp, "2025-03-%02dT10:%02d:30.5Z", n % 28 + 1, n % 60);
    j = date ? std::string(stamp) : text + " " + std::to_string(n);
  }
}

// One record form: where its file lies, how it is enciphered, how the record is made, saved and let go,
// and the values its defaults leave empty (null, empty lists and maps).
struct RecordForm {
  const char* name;
  const char* file;  // under the data folder
  bool enciphered;
  std::function<void()> create;
  std::function<void()> save;
  std::function<void()> destroy;
  std::function<LoadStatus()> lastLoad;
  std::vector<std::pair<const char*, const char*>> filled;  // JSON pointer, JSON value
  // Brings values the record derives from others back in line with them after the fill.
  std::function<void(Json&)> settle = [](Json&) {};
};

class RoundTripTest : public test::FoundationTest {
 protected:
  Json Read(const RecordForm& form) {
    const std::string text = ReadBytes(folder / form.file);
    return Json::parse(form.enciphered ? MD5Cryptography().Decrypting(text) : text);
  }
  void Write(const RecordForm& form, const Json& json) {
    const std::string text = json.dump(2);
    WriteBytes(folder / form.file, form.enciphered ? MD5Cryptography().Encrypting(text) : text);
  }
  void Wipe() {
    std::string error;
    ASSERT_TRUE(engine::DataFolder::WipeContents(&error)) << error;
  }

  // A file of the form with every key present and no value at its default, loaded and saved unchanged,
  // comes back key for key and value for value.
  void RoundTrip(const RecordForm& form) {
    SCOPED_TRACE(form.name);
    form.create();
    form.save();
    Json full = Read(form);
    form.destroy();
    engine.Frame(0.02f);
    Wipe();
    int n = 0;
    Fill(full, n);
    for (const auto& [pointer, value] : form.filled) full[Json::json_pointer(pointer)] = Json::parse(value);
    form.settle(full);

    Write(form, full);
    engine::LogCapture log;
    form.create();
    EXPECT_EQ(form.lastLoad(), LoadStatus::Loaded);
    form.save();
    const Json saved = Read(form);
    EXPECT_EQ(saved, full) << "saved:\n" << saved.dump(2) << "\nloaded:\n" << full.dump(2);
    form.destroy();
    engine.Frame(0.02f);
    Wipe();
  }
};

RecordForm Profile(const char* file, bool enciphered) {
  return {"profile",
          file,
          enciphered,
          [] { PlayerGlobalSettings::CreateInstance(); },
          [] { PlayerGlobalSettings::Instance()->SaveToDefaultPath(); },
          [] { PlayerGlobalSettings::DestroyInstance(); },
          [] { return PlayerGlobalSettings::Instance()->LastLoad().status; },
          {{"/openedPacks", "[3, 5]"},
           {"/easyLevelsPlays", R"(["Level 1"])"},
           {"/levelsPlays", R"(["Level 2", "Level 4"])"},
           {"/premium", "true"},
           {"/premiumTime", R"("2026-01-02T03:04:05Z")"},
           // Off their defaults but inside their ranges: a value outside is read as the nearest one.
           {"/tutorialsFinished", "1"},
           {"/customMenu", "3"}}};
}

RecordForm LocalStats(const char* file, bool enciphered) {
  return {"local statistics",
          file,
          enciphered,
          [] { LocalStatsData::CreateInstance(); },
          [] { LocalStatsData::Instance()->SaveToDefaultPath(); },
          [] { LocalStatsData::DestroyInstance(); },
          [] { return LocalStatsData::Instance()->LastLoad().status; },
          {{"/stats", R"({"victories": 7, "hand": 2})"}}};
}

RecordForm Upgrades(const char* file, bool enciphered) {
  return {"upgrades",
          file,
          enciphered,
          [] { Upgrades::UpgradesData::CreateInstance(); },
          [] { Upgrades::UpgradesData::Instance()->SaveToDefaultPath(); },
          [] { Upgrades::UpgradesData::DestroyInstance(); },
          [] { return Upgrades::UpgradesData::Instance()->LastLoad().status; },
          {}};
}

TEST_F(RoundTripTest, EveryEncipheredRecordAndTheDailyQuestsKeepEveryKeyAndValue) {
  const std::vector<RecordForm> forms = {
      Profile("Save/PlayerGlobalSettings", true),
      {"main save",
       "Save/Settings.asset",
       true,
       [] { SaveFile::Instance(); },
       [] { SaveFile::Instance()->Save(); },
       [] { SaveFile::DestroyInstance(); },
       [] { return SaveFile::Instance()->LastLoad().status; },
       {{"/heroSaveSettings/unlockedHeroes", "[3, 7]"},
        {"/heroSaveSettings/keysAdsWathced", R"({"Ninja": 2, "Robot": 1})"},
        {"/rouletteModificationsAsset/lossesCount_EnergyMod", "4"},
        {"/rouletteModificationsAsset/firstDayOfGameMonth_PremiumAccMod", R"("2025-11-30T00:00:00Z")"},
        {"/rouletteModificationsAsset/rouletteItemsData/groupMods",
         R"([{"groupType": 1, "formulaData": {"tries": 3, "goods": 1},
              "itemMods": [{"rewardType": 2, "rareType": 1, "count": 3, "formulaData": {"tries": 4, "goods": 2}}]},
             {"groupType": 4, "formulaData": {"tries": 1, "goods": 0}, "itemMods": []}])"},
        {"/storySaveSettings/rewardRecieved", "[true, false]"},
        {"/storySaveSettings/lastPlayedStory", R"([{"levelName": "Story 1", "playedAndWin": true}])"},
        {"/storySaveSettings/loosesPerLevel", "[2, 0, 1]"},
        {"/achievementsSave/statusJson", R"("{\"rank\": 3}")"},
        {"/achievementsSave/customStatusJson", R"("[]")"},
        {"/achievementsSave/statistics", R"("{\"kills\": 12}")"}}},
      Upgrades("Save/UpgradesData", true),
      LocalStats("Save/LocalStatsData", true),
      {"daily quests",
       "DailyQuests/dailyQuestData.json",
       false,
       [] { DailyQuestData::CreateInstance(); },
       [] { DailyQuestData::Instance()->SaveToDefaultPath(); },
       [] { DailyQuestData::DestroyInstance(); },
       [] { return DailyQuestData::Instance()->LastLoad().status; },
       {{"/statusList", R"([{"questIndex": 4, "claimed": true, "claimedMore": false, "shown": true}])"},
        {"/todaysQuests", "[4, 9, 12]"},
        {"/statisticList/3/listValue", R"(["3", "5"])"},
        {"/lastResetTime", R"("2025-03-02T09:01:30.5Z")"}},
       // A statistic's "Value" is its points; "ThisLoadTime" is the load time again (an hour after the
       // last reset, so that loading it resets nothing).
       [](Json& j) {
         for (Json& stat : j["statisticList"]) {
           const int name = stat["statName"];
           const bool texts = name == 2 || name == 3 || name == 4 || name == 9;
           stat["Value"] = texts ? static_cast<int>(stat["listValue"].size()) : stat["intValue"].get<int>();
         }
         j["ThisLoadTime"] = j["thisLoadTime"];
       }},
  };
  for (const RecordForm& form : forms) RoundTrip(form);
}

TEST_F(RoundTripTest, EveryJsonSavesFileKeepsEveryKeyAndValue) {
  engine::GameObject* go = engine::GameObject::Create("Global");
  go->SetActive(false);
  auto* global = go->AddComponent<GlobalController>();
  global->gameSettings = std::make_shared<LevelSettings>();
  global->gameSettings->jsonSaves = true;
  go->SetActive(true);
  ASSERT_TRUE(GlobalController::JsonSaves());
  PlayerGlobalSettings::DestroyInstance();
  LocalStatsData::DestroyInstance();
  Upgrades::UpgradesData::DestroyInstance();
  engine.Frame(0.02f);
  Wipe();
  for (const RecordForm& form :
       {Profile("settings.json", false), LocalStats("localstats.json", false), Upgrades("upgradesData.json", false)})
    RoundTrip(form);
}

TEST_F(RoundTripTest, ANegativeEnergyInAFileIsTakenAsNone) {
  WriteBytes(folder / "Save/PlayerGlobalSettings", MD5Cryptography().Encrypting(R"({"energy": -3, "points": 9})"));
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(profile->LastLoad().status, LoadStatus::Loaded);
  EXPECT_EQ(profile->points, 9);
  EXPECT_EQ(profile->Energy(), 0);
}

TEST_F(RoundTripTest, ANegativeCoinCountInAFileIsTakenAsNone) {
  WriteBytes(folder / "Save/PlayerGlobalSettings", MD5Cryptography().Encrypting(R"({"points": -250, "energy": 4})"));
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(profile->LastLoad().status, LoadStatus::Loaded);
  EXPECT_EQ(profile->points, 0);
  EXPECT_EQ(profile->Energy(), 4);
}

}  // namespace
}  // namespace Brawler
