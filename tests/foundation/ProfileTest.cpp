/*
 * Runs the player profile and the main save against files in the test data folder and checks both
 * what lands on disk and what a later start reads back. Most tests follow one path: create the
 * singleton, change fields, save, destroy it, run a frame and create it again, so that the second
 * instance can know the values only from the file. Others lay down a damaged, older or set-aside
 * file first and watch how creation moves, imports or recovers it. The singletons and the folder
 * are shared state, so the order of destroy, frame and create matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FoundationTest.h"
#include "foundation/FileCodecs.h"
#include "foundation/LoadManager.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/core/Log.h"

namespace Brawler {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

class ProfileTest : public test::FoundationTest {
 protected:
  // Reads from disk and not from the live object, so a save must have come first; a field changed
  // but not yet saved does not show here.
  std::string ProfileText() { return MD5Cryptography().Decrypting(ReadBytes(folder / "Save/PlayerGlobalSettings")); }
};

TEST_F(ProfileTest, ANewProfileWritesEveryKeyInOrderWithItsDefault) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  ASSERT_TRUE(profile->SaveToDefaultPath());
  const auto json = nlohmann::ordered_json::parse(ProfileText());
  const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
    "points": 500, "energy": 5, "souls": 0, "timeEnergy": "9999-12-31T23:59:59.9999999",
    "openedPacks": null, "controlsType": 0, "sound": true, "music": true, "vibro": true,
    "tutorialsFinished": 0, "customMenu": 0, "noAds": false, "winCountForAds": 0, "winCountForAdsPvP": 0,
    "gdpr": false, "EnteringInMenuCount": 0, "StarterPackStart": "0001-01-01T00:00:00",
    "isStarterShowed": false, "isStarterPurchased": false, "isMasterPurchased": false,
    "MasterPackStart": "0001-01-01T00:00:00", "isMasterShowed": false, "VIPPackStart": "0001-01-01T00:00:00",
    "firstPlay": "0001-01-01T00:00:00", "firstPlayDateSaved": false, "ShowMasterBannerFirstTimeOnGO": false,
    "rateFirstTimeShowed": false, "winCountForStarterPack": 0, "easyLevelsPlays": [], "levelsPlays": [],
    "randomBot": 2, "language": 0, "firstOfferShown": false, "chestTime": "0001-01-01T00:00:00",
    "questTime": "0001-01-01T00:00:00", "rouletteTime": "0001-01-01T00:00:00", "premium": false,
    "premiumTime": "0001-01-01T00:00:00", "name": "", "hideFlags": 0
  })");
  // Key order matters: ordered_json compares it.
  EXPECT_EQ(json, expected) << json.dump(2);
  // The dumped text starts with "{" at index 0 and a line break at index 1, so a match at 1 means
  // that points is the first key and energy directly follows it.
  EXPECT_EQ(json.dump(2).find("\n  \"points\": 500,\n  \"energy\": 5,"), 1u);
}

TEST_F(ProfileTest, SavedValuesComeBackAndRunTimeStateIsNotSaved) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  profile->points = 1234;
  profile->language = Languages::ptBR;
  profile->timeEnergy = engine::DateTime(2024, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc);
  profile->OpenedPacks().push_back(3);
  profile->levelsPlays = {"Level 3"};
  profile->matchPoints = 77;
  profile->levelToLoad = "Menu";
  ASSERT_TRUE(profile->SaveToDefaultPath());
  // The key itself must be missing from the text: a matchPoints written as 0 would fail here too.
  EXPECT_EQ(ProfileText().find("matchPoints"), std::string::npos);

  PlayerGlobalSettings::DestroyInstance();
  // The old instance is let go and a frame run before the next create, so the checks below read
  // the file and not the object that was just filled.
  engine.Frame(0.02f);
  PlayerGlobalSettings* again = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(again->LastLoad().status, LoadStatus::Loaded);
  EXPECT_EQ(again->points, 1234);
  EXPECT_EQ(again->language, Languages::ptBR);
  EXPECT_EQ(again->timeEnergy, engine::DateTime(2024, 5, 6, 7, 8, 9));
  // The date expected above is built without a kind and still compares equal, so losing the Utc
  // mark in the file would show only in this separate check.
  EXPECT_EQ(again->timeEnergy.Kind(), engine::DateTimeKind::Utc);
  EXPECT_EQ(again->OpenedPacks(), std::vector<int>{3});
  EXPECT_EQ(again->levelsPlays, std::vector<std::string>{"Level 3"});
  EXPECT_EQ(again->matchPoints, 0);
}

TEST_F(ProfileTest, PropertiesFollowTheirRules) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  // The setter holds energy at zero or above: -3 is stored as 0, not merely shown as 0.
  profile->SetEnergy(-3);
  EXPECT_EQ(profile->energy, 0);
  // Only 0 and 1 have a layout of their own; 2 and anything outside, such as 4 or -1, reads as
  // joystJump. The field is set directly, as a loaded file could set it.
  const std::pair<int, InputType> layouts[] = {{0, InputType::fixedJoysticks}, {1, InputType::floatJoysticks},
                                               {2, InputType::joystJump},      {3, InputType::joystJump},
                                               {4, InputType::joystJump},      {-1, InputType::joystJump}};
  for (const auto& [stored, read] : layouts) {
    profile->controlsType = stored;
    EXPECT_EQ(profile->ControlsType(), read) << stored;
  }
  profile->currentData = HeroType::None;
  // This getter also writes: finding None, it returns Man and stores Man in currentData, which the
  // next check confirms.
  EXPECT_EQ(profile->GetCurrentType(), HeroType::Man);
  EXPECT_EQ(profile->currentData, HeroType::Man);
  EXPECT_EQ(profile->TimeEnergy(), engine::DateTime::MaxValue);
  profile->timeEnergy = engine::DateTime::MinValue;
  // Taken before the call, so the comparison holds however far the clock moves in between.
  // MinValue is not handed out as it stands but replaced by a time no earlier than now, while the
  // default MaxValue above comes back unchanged.
  const engine::DateTime before = engine::DateTime::Now();
  EXPECT_GE(profile->TimeEnergy(), before);
}

TEST_F(ProfileTest, AReturningPlayerWithoutConsentKeepsItUnset) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  // Both values are the highest their ranges allow, so this player has finished the guided start.
  // Loading must not conclude from that progress that consent was given, neither in memory nor in
  // the file.
  profile->customMenu = 5;
  profile->tutorialsFinished = 2;
  profile->gdpr = false;
  ASSERT_TRUE(profile->SaveToDefaultPath());
  PlayerGlobalSettings::DestroyInstance();
  engine.Frame(0.02f);
  EXPECT_FALSE(PlayerGlobalSettings::CreateInstance()->gdpr);
  EXPECT_FALSE(nlohmann::ordered_json::parse(ProfileText())["gdpr"].get<bool>());
}

// A step or a progress outside its range (a damaged or hand-edited file) is read as the nearest valid
// value, with a log line; a value inside is kept as it is.
TEST_F(ProfileTest, TutorialProgressAndGuidedStepOutsideTheirRangesAreReadAsTheNearestValidValue) {
  // The first pair is written to the file, the second is what a load must give back: 7 and 9
  // become 2 and 5, -3 and -1 become 0 and 0, and 1 and 3 stay. The flag tells whether a log line
  // is due.
  struct Case {
    int tutorials, menu, readTutorials, readMenu;
    bool logged;
  };
  for (const Case& c : {Case{7, 9, 2, 5, true}, Case{-3, -1, 0, 0, true}, Case{1, 3, 1, 3, false}}) {
    PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
    profile->tutorialsFinished = c.tutorials;
    profile->customMenu = c.menu;
    ASSERT_TRUE(profile->SaveToDefaultPath());
    PlayerGlobalSettings::DestroyInstance();
    engine.Frame(0.02f);
    // Capturing starts after the save, so only what the second load logs can count.
    engine::LogCapture log;
    PlayerGlobalSettings* read = PlayerGlobalSettings::CreateInstance();
    EXPECT_EQ(read->tutorialsFinished, c.readTutorials) << c.tutorials;
    EXPECT_EQ(read->customMenu, c.readMenu) << c.menu;
    EXPECT_EQ(log.Contains("lies outside"), c.logged) << c.tutorials << " " << c.menu;
    // The file stays behind for the next case, whose first create loads it; that does no harm, as
    // both fields are overwritten before the next save.
    PlayerGlobalSettings::DestroyInstance();
    engine.Frame(0.02f);
  }
}

TEST_F(ProfileTest, AJsonModeProfileMovesIntoTheEncipheredFileOnceWithoutDoublingLists) {
  WriteBytes(folder / "settings.json",
             R"({"points": 900, "levelsPlays": ["A", "B"], "tutorialsFinished": 1, "name": "", "hideFlags": 0})");
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  // A profile taken over from the JSON file counts as Loaded, not as a new one.
  EXPECT_EQ(profile->LastLoad().status, LoadStatus::Loaded);
  EXPECT_FALSE(Exists(folder / "settings.json"));
  EXPECT_EQ(profile->points, 900);
  // Two entries and not four: reading the values more than once must replace the list, not append
  // to it.
  EXPECT_EQ(profile->levelsPlays, (std::vector<std::string>{"A", "B"}));
  // No save is called here, so creation itself has written the enciphered copy.
  EXPECT_EQ(nlohmann::ordered_json::parse(ProfileText())["points"], 900);
}

TEST_F(ProfileTest, AJsonModeProfileStaysWhenItsEncipheredCopyCannotBeWritten) {
  WriteBytes(folder / "settings.json", R"({"points": 901})");
  // A directory now holds the name the file needs. The JSON file may go only once its copy is
  // written; otherwise the 901 points would exist nowhere on disk.
  std::filesystem::create_directories(folder / "Save/PlayerGlobalSettings");  // blocks the write
  engine::LogCapture log;
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(profile->points, 901);
  EXPECT_TRUE(Exists(folder / "settings.json"));
}

TEST_F(ProfileTest, AnUnreadableProfileIsNotANewPlayer) {
  WriteBytes(folder / "Save/PlayerGlobalSettings", "this is not a profile");
  engine::LogCapture log;
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(profile->LastLoad().status, LoadStatus::Unreadable);
  // The bytes are kept unchanged under a second name, so a later save under the usual name cannot
  // destroy them.
  EXPECT_EQ(ReadBytes(folder / "Save/PlayerGlobalSettings.unreadable"), "this is not a profile");
}

TEST_F(ProfileTest, TheMainSaveImportsTheOlderHeroRecordsOnAFirstStart) {
  CharacterObject ninja;
  ninja.characterType = HeroType::Ninja;
  ninja.isUnlocked = true;
  ninja.isSelected = true;
  LoadManager::SaveCharacterData(ninja);
  CharacterObject leia;
  leia.characterType = HeroType::Leia;
  leia.isUnlocked = true;
  LoadManager::SaveCharacterData(leia);
  EXPECT_TRUE(Exists(folder / "Save/Characters/Ninja.json"));

  SaveFile* save = SaveFile::Instance();
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::Ninja);
  // Ninja was saved first but is expected second, so the list does not follow the order of saving.
  // Both heroes are unlocked, and only Ninja's record carries the selection.
  EXPECT_EQ(save->heroSaveSettings.unlockedHeroes, (std::vector<HeroType>{HeroType::Leia, HeroType::Ninja}));
  EXPECT_TRUE(Exists(folder / "Save/Settings.asset"));
}

TEST_F(ProfileTest, AMainSaveSetAsideEarlierIsReadAgainBeforeAnyImport) {
  SaveFile* save = SaveFile::Instance();
  save->heroSaveSettings.unlockedHeroes = {HeroType::Ninja};
  save->Save();
  SaveFile::DestroyInstance();
  engine.Frame(0.02f);
  // Set aside in an earlier run (under another pass phrase, say), and nothing in its place.
  std::filesystem::rename(folder / "Save/Settings.asset", folder / "Save/Settings.asset.unreadable");
  // Without the backup, the set-aside file is the only source left, so Recovered can come from
  // nowhere else.
  std::filesystem::remove(folder / "Save/Settings.asset.bak");
  engine::LogCapture log;
  SaveFile* again = SaveFile::Instance();
  EXPECT_EQ(again->LastLoad().status, LoadStatus::Recovered);
  EXPECT_EQ(again->heroSaveSettings.unlockedHeroes, std::vector<HeroType>{HeroType::Ninja});
  EXPECT_TRUE(Exists(folder / "Save/Settings.asset"));
  EXPECT_FALSE(Exists(folder / "Save/Settings.asset.unreadable"));
}

TEST_F(ProfileTest, TheMainSaveDoesNotDoubleItsListsAndForgetsTheSessionType) {
  SaveFile* save = SaveFile::Instance();
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::Man);
  EXPECT_TRUE(save->heroSaveSettings.unlockedHeroes.empty());
  save->heroSaveSettings.unlockedHeroes = {HeroType::Man, HeroType::Robot};
  save->heroSaveSettings.keysAdsWathced[HeroType::Witcher] = 2;
  save->storySaveSettings.lastPlayedStory.emplace_back("Story 1", true);
  save->sessionSettings.sessionType = GameSessionType::StoryMode1;
  save->Save();
  const auto json =
      nlohmann::ordered_json::parse(MD5Cryptography().Decrypting(ReadBytes(folder / "Save/Settings.asset")));
  // The map is keyed by the hero's name, not by its number.
  EXPECT_EQ(json["heroSaveSettings"]["keysAdsWathced"], nlohmann::ordered_json::parse(R"({"Witcher": 2})"));
  EXPECT_EQ(json["sessionSettings"], nlohmann::ordered_json::object());
  EXPECT_EQ(json["achievementsSave"]["statusJson"], nullptr);

  // Loads into the object that already holds these lists; appending would give four heroes and two
  // stories.
  save->Load();
  EXPECT_EQ(save->heroSaveSettings.unlockedHeroes.size(), 2u);
  EXPECT_EQ(save->storySaveSettings.lastPlayedStory.size(), 1u);
  SaveFile::DestroyInstance();
  engine.Frame(0.02f);
  SaveFile* again = SaveFile::Instance();
  // StoryMode1 was set before the save, yet a new instance starts at Tutorial, since the session
  // object was written empty.
  EXPECT_EQ(again->sessionSettings.sessionType, GameSessionType::Tutorial);
  EXPECT_EQ(again->heroSaveSettings.keysAdsWathced.at(HeroType::Witcher), 2);
}

}  // namespace
}  // namespace Brawler
