// The bots' difficulty record: its file, the count of bot appearances, the switch to the normal
// settings at twenty and the story levels' override.
#include <gtest/gtest.h>

#include <filesystem>

#include "bots/AIEasy.h"
#include "bots/BotAssetManager.h"
#include "foundation/LoadManager.h"
#include "foundation/SaveFile.h"
#include "foundation/SavePoints.h"
#include "foundation/Settings.h"
#include "match/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/Scene.h"
#include "platform/os/AtomicFile.h"
#include "tests/bots/BotFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Data::AIEasy;
using ArtificialIntelligence::Data::BotAssetManager;

class DifficultyTest : public BotTest {
 protected:
  void TearDown() override {
    SaveFile::DestroyInstance();
    BotTest::TearDown();
  }
  static AIEasy Stored() {
    AIEasy record;
    record.gameWithBotPlayed = -1;
    LoadManager::LoadBinary(record, AIEasy::kName, BotAssetManager::Folder());
    return record;
  }
  static void Store(AIEasy record) { LoadManager::SaveBinary(record, AIEasy::kName, BotAssetManager::Folder()); }
  static bool FileExists() { return std::filesystem::exists(BotAssetManager::FilePath()); }
  static AIEasy Softened(int games) {
    AIEasy r;
    r.targetShootingOffset = 0.4f;
    r.aimRateInSeconds = 1.5f;
    r.meleePunchRate = 0.5f;
    r.checkForShields = r.checkForBoost = false;
    r.gameWithBotPlayed = games;
    return r;
  }
};

TEST_F(DifficultyTest, TheFirstBotWithoutARecordFileWritesTheInitialRecordAndCountsItself) {
  ASSERT_FALSE(FileExists());
  ArtificialIntelligence::Bot* bot = MakeBot({-6, 1.2f});
  ASSERT_TRUE(FileExists());
  const AIEasy initial = AIEasy::Initial();
  const AIEasy stored = Stored();
  EXPECT_EQ(stored.gameWithBotPlayed, 1);
  EXPECT_TRUE(stored.SameSettings(initial));
  EXPECT_EQ(bot->commander->assetManager.asset.gameWithBotPlayed, 1);
  MakeBot({-3, 1.2f}, "Pirate", kSecondBody);
  EXPECT_EQ(Stored().gameWithBotPlayed, 2) << "every bot that wakes counts";
}

// A deathmatch's bots wake one after another in a fresh data folder while the match holds its saves:
// each must read the count the one before left in memory, not start the initial record again.
TEST_F(DifficultyTest, AMatchsBotsShareTheHeldRecordAndItIsWrittenAtTheMatchsEnd) {
  SavePoints points;
  SavePoints::ArenaLoaded();
  const long before = engine::AtomicFile::Writes();
  for (int bot = 0; bot < 3; ++bot) {
    BotAssetManager manager;
    manager.InitializeAsset();
    manager.SaveGame();
    EXPECT_EQ(manager.asset.gameWithBotPlayed, AIEasy::Initial().gameWithBotPlayed + bot + 1);
  }
  EXPECT_EQ(engine::AtomicFile::Writes(), before) << "nothing written while the match is in play";
  EXPECT_FALSE(FileExists());
  EXPECT_EQ(Stored().gameWithBotPlayed, AIEasy::Initial().gameWithBotPlayed + 3) << "a load reads the held record";
  SavePoints::MatchEnded();
  ASSERT_TRUE(FileExists());
  EXPECT_EQ(Stored().gameWithBotPlayed, AIEasy::Initial().gameWithBotPlayed + 3);
  EXPECT_TRUE(Stored().SameSettings(AIEasy::Initial()));
}

// Each bot of a match reads back what the one before saved, as deciphering the held text gives it, and
// a record held by anyone else since (or none held any more) is read from its text or file again.
TEST_F(DifficultyTest, ABotReadsTheHeldRecordAsItsTextReadsAndWhateverReplacedItSince) {
  SavePoints points;
  SavePoints::ArenaLoaded();
  AIEasy odd = Softened(4);
  odd.targetShootingOffset = 0.1f;
  odd.aimRateInSeconds = 1.2345678f;
  odd.meleePunchRate = 3e-7f;
  odd.canAttackMelee = false;
  {
    const SavePoints::ForMatch held;
    Store(odd);
  }
  BotAssetManager first;
  first.InitializeAsset();
  first.SaveGame();
  BotAssetManager second;
  second.InitializeAsset();
  EXPECT_EQ(engine::ToJsonText(second.asset), engine::ToJsonText(Stored())) << "as the held text reads";
  EXPECT_EQ(second.asset.gameWithBotPlayed, 5);
  EXPECT_EQ(second.asset.aimRateInSeconds, 1.2345678f);
  EXPECT_EQ(second.asset.meleePunchRate, 3e-7f);
  EXPECT_FALSE(second.asset.canAttackMelee);
  {
    const SavePoints::ForMatch held;
    Store(Softened(11));
  }
  BotAssetManager third;
  third.InitializeAsset();
  EXPECT_EQ(third.asset.gameWithBotPlayed, 11) << "another save held since is the record";
  third.SaveGame();
  SavePoints::MatchEnded();
  ASSERT_TRUE(FileExists());
  Store(Softened(30));  // on disk, nothing held
  BotAssetManager fourth;
  fourth.InitializeAsset();
  EXPECT_EQ(fourth.asset.gameWithBotPlayed, 30);
}

// The level pick reads the count a match holds for its end, as every other reader of the record does.
TEST_F(DifficultyTest, TheLevelPickReadsTheHeldRecord) {
  SavePoints points;
  SavePoints::ArenaLoaded();
  BotAssetManager manager;
  manager.InitializeAsset();
  while (manager.asset.gameWithBotPlayed <= Utility::Extensions::kEasyGames) manager.SaveGame();
  ASSERT_FALSE(FileExists());
  EXPECT_TRUE(Utility::Extensions::FirstFiveLevelsEnd());
  SavePoints::MatchEnded();
  EXPECT_TRUE(FileExists());
  EXPECT_TRUE(Utility::Extensions::FirstFiveLevelsEnd());
}

struct CountCase {
  int before;
  bool normal;
};

class CountSwitchTest : public DifficultyTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountSwitchTest, TheBotWhoseWakeReachesTwentyAlreadyGetsTheNormalSettings) {
  Store(Softened(GetParam().before));
  ArtificialIntelligence::Bot* bot = MakeBot({-6, 1.2f});
  const AIEasy& record = bot->commander->assetManager.asset;
  EXPECT_EQ(record.gameWithBotPlayed, GetParam().before + 1);
  EXPECT_EQ(record.aimRateInSeconds == 0 && record.meleePunchRate == 0 && record.targetShootingOffset == 0 &&
                record.checkForShields && record.checkForBoost,
            GetParam().normal);
  const AIEasy stored = Stored();
  EXPECT_EQ(stored.gameWithBotPlayed, GetParam().before + 1);
  EXPECT_TRUE(stored.SameSettings(record));
}

INSTANTIATE_TEST_SUITE_P(Counts, CountSwitchTest,
                         ::testing::Values(CountCase{17, false}, CountCase{18, false}, CountCase{19, true},
                                           CountCase{40, true}));

TEST_F(DifficultyTest, TheNormalSettingsAreWrittenOnlyWhenAValueChanges) {
  BotAssetManager manager;
  Store(Softened(25));
  manager.InitializeAsset();
  manager.SetNormalSettings();
  ASSERT_TRUE(FileExists());
  EXPECT_EQ(Stored().aimRateInSeconds, 0);
  std::filesystem::remove(BotAssetManager::FilePath());
  manager.SetNormalSettings();
  EXPECT_FALSE(FileExists()) << "nothing changed, nothing written";
}

TEST_F(DifficultyTest, LoadingTheRecordCountsNothingByItself) {
  Store(Softened(3));
  BotAssetManager manager;
  manager.InitializeAsset();
  EXPECT_EQ(manager.asset.gameWithBotPlayed, 3);
  EXPECT_FLOAT_EQ(manager.asset.aimRateInSeconds, 1.5f);
}

class StoryOverrideTest : public DifficultyTest {
 protected:
  void SetUp() override {
    DifficultyTest::SetUp();
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    StoryLevel level;
    level.LevelName = scene ? scene->name() : std::string();
    level.botDifficulties.aimRateInSeconds = 3;
    level.botDifficulties.checkForFirstAidKit = false;
    level.botDifficulties.botHealth = 150;
    level.botDifficulties.botSpeed = 40;
    story.storyModeSettings.story.push_back(level);
  }
  // The bot wakes before the story session begins: in it, its wake would read the game's own story
  // list, which has no level of this test's unnamed scene. Each test hands the brain the story
  // settings above and runs the override itself.
  ArtificialIntelligence::Commands::MainCommander* StoryBrain() {
    ArtificialIntelligence::Bot* bot = MakeBot({-6, 1.2f});
    SaveFile* save = SaveFile::Find() ? SaveFile::Find() : SaveFile::CreateInstance();
    save->sessionSettings.sessionType = GameSessionType::StoryMode1;
    bot->commander->settings = &story;
    return bot->commander.get();
  }
  Settings story;
};

TEST_F(StoryOverrideTest, TheStoryLevelsDifficultyStaysInMemoryAndTheFileKeepsTheCount) {
  Store(Softened(4));
  auto* brain = StoryBrain();
  brain->OverrideAsset();
  EXPECT_FLOAT_EQ(brain->assetManager.asset.aimRateInSeconds, 3);
  EXPECT_FALSE(brain->assetManager.asset.checkForFirstAidKit);
  EXPECT_FLOAT_EQ(brain->bot->health, 150);
  EXPECT_FLOAT_EQ(brain->bot->iMove.horSpeed, 40);
  brain->assetManager.SaveGame();
  const AIEasy stored = Stored();
  EXPECT_EQ(stored.gameWithBotPlayed, 6);
  EXPECT_FLOAT_EQ(stored.aimRateInSeconds, 1.5f) << "the file keeps the normal bot matches' values";
  EXPECT_TRUE(stored.checkForFirstAidKit);
}

TEST_F(StoryOverrideTest, FromTwentyGamesTheNormalSettingsReplaceTheStoryValues) {
  Store(Softened(30));
  auto* brain = StoryBrain();
  brain->OverrideAsset();
  EXPECT_TRUE(brain->MoreThenTenGames());
  EXPECT_FLOAT_EQ(brain->assetManager.asset.aimRateInSeconds, 0);
  EXPECT_TRUE(brain->assetManager.asset.checkForFirstAidKit);
}

TEST_F(StoryOverrideTest, AMissingStoryLevelIsLoggedAndSkipped) {
  story.storyModeSettings.story.clear();
  Store(Softened(4));
  auto* brain = StoryBrain();
  engine::LogCapture log;
  brain->OverrideAsset();
  EXPECT_TRUE(log.Contains("is not in the story list"));
  EXPECT_FLOAT_EQ(brain->assetManager.asset.aimRateInSeconds, 1.5f);
}

}  // namespace
}  // namespace Brawler::Testing
