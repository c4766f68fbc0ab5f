// Real bot matches started as sessions, headless, each in a fresh data folder: from the frame their
// arena has loaded to their result nothing is written to disk. A save made in a round waits for its
// end; the bot record's appearances, counted as each round's bots wake, and the records a match makes
// for the first time (the bot record itself, the boost tuning) wait for the match's end, and every bot
// reads the count the one before it left (a deathmatch's three bots share one held record). Nothing is
// left held after the match's end, which has counted every appearance.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "app/Game.h"
#include "bots/BotAssetManager.h"
#include "bots/MainCommander.h"
#include "foundation/LoadManager.h"
#include "foundation/SaveManager.h"
#include "foundation/SavePoints.h"
#include "match/MatchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/os/AtomicFile.h"
#include "tests/fighters/TestTuning.h"
#include "weapons/BoostDataHolder.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Commands::MainCommander;
using ArtificialIntelligence::Data::AIEasy;
using ArtificialIntelligence::Data::BotAssetManager;

bool IsMenuScene(const std::string& name) {
  return name == "Start" || name == "Load" || name == "Menu" || name == "MultiReset";
}

// Every bot that has woken so far counted one appearance (a deathmatch's respawned bot is a new one).
void NoteBots(std::set<int>& seen) {
  for (const MainCommander* brain : engine::FindObjectsOfType<MainCommander>())
    if (!brain->useCustomSetup && !brain->useCustomSecondSetup) seen.insert(brain->GetInstanceID());
}

struct SessionCase {
  const char* session;
  int minRounds;
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.session; }

class RoundSavesTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(RoundSavesTest, ABotMatchWritesNothingToDiskFromItsArenasLoadToItsResult) {
  ScopedDataFolder data;
  const std::string botRecord = BotAssetManager::FilePath();
  const std::string boostRecord = Boosts::BoostDataHolder::BoostPath::GetPath() + "BData";
  // The report of a match played before in this process is forgotten: its result would end the
  // wait for this one's before it began.
  Matches::MatchReport::SessionStarted("");
  engine::Engine engine;
  long writesAtArena = -1;
  const auto watch = engine::SceneManager::sceneLoaded.Add([&](engine::Scene& scene, engine::LoadSceneMode) {
    if (writesAtArena < 0 && !IsMenuScene(scene.name())) writesAtArena = engine::AtomicFile::Writes();
  });
  StartHeadlessSession(engine, GetParam().session);
  // The start-up holds its saves too, for a frame or two: the rounds come after it.
  for (int frame = 0; frame < 10 && SavePoints::StartingUp(); ++frame) engine.Frame(1.0f / 60.0f);
  ASSERT_FALSE(SavePoints::StartingUp());
  ASSERT_FALSE(SaveManager::Saved(botRecord)) << "the data folder is not fresh";

  int roundFrames = 0, rounds = 0;
  std::set<int> bots;
  int writesBeforeFirstRound = 0, writesInRounds = 0, writesBetweenRounds = 0;
  int frame = 0;
  for (; frame < 60 * 600 && Matches::MatchReport::Section()["result"].is_null(); ++frame) {
    const bool inRound = SavePoints::Holding();
    const bool arenaUp = writesAtArena >= 0;
    const long writes = arenaUp ? engine::AtomicFile::Writes() : 0;
    engine.Frame(1.0f / 60.0f);
    if (!arenaUp && writesAtArena >= 0) {  // the arena loaded in this frame: its writes count from there
      writesBeforeFirstRound += static_cast<int>(engine::AtomicFile::Writes() - writesAtArena);
      continue;
    }
    const int written = arenaUp ? static_cast<int>(engine::AtomicFile::Writes() - writes) : 0;
    NoteBots(bots);
    if (inRound && SavePoints::Holding()) {
      ++roundFrames;
      writesInRounds += written;
    } else if (inRound) {  // the round ended in this frame, a safe point
      ++rounds;
      EXPECT_EQ(SavePoints::Held(), SavePoints::HeldForMatch()) << "the round's end wrote what the round held";
    } else if (rounds > 0) {
      writesBetweenRounds += written;
    } else {
      writesBeforeFirstRound += written;
    }
  }
  engine::SceneManager::sceneLoaded.Remove(watch);
  ASSERT_FALSE(Matches::MatchReport::Section()["result"].is_null()) << "the match never ended";
  EXPECT_GE(writesAtArena, 0) << "no arena loaded";
  EXPECT_GE(rounds, GetParam().minRounds);
  EXPECT_GT(roundFrames, 60 * 5);
  EXPECT_GE(bots.size(), 1u);
  EXPECT_EQ(writesBeforeFirstRound, 0) << "the arena's load wrote (first records?)";
  EXPECT_EQ(writesInRounds, 0);
  EXPECT_EQ(writesBetweenRounds, 0) << "the reloads between the rounds wrote";
  EXPECT_TRUE(SaveManager::Saved(botRecord) && SaveManager::Saved(boostRecord)) << "the first records are held";

  // The results screen ends the match: the first records and the appearances reach the files.
  for (const int last = frame + 60 * 30; frame < last && SavePoints::InMatch(); ++frame) {
    engine.Frame(1.0f / 60.0f);
    NoteBots(bots);
  }
  EXPECT_FALSE(SavePoints::InMatch()) << "the results screen never ended the match";
  EXPECT_EQ(SavePoints::Held(), 0);
  EXPECT_EQ(SaveManager::PresenceOf(boostRecord), SaveManager::Presence::Present);
  AIEasy onDisk;
  onDisk.gameWithBotPlayed = -1;
  LoadManager::LoadBinary(onDisk, AIEasy::kName, BotAssetManager::Folder());
  EXPECT_EQ(onDisk.gameWithBotPlayed, AIEasy::Initial().gameWithBotPlayed + static_cast<int>(bots.size()));
}

INSTANTIATE_TEST_SUITE_P(Sessions, RoundSavesTest,
                         ::testing::Values(SessionCase{"PVEOneVSOne", 2}, SessionCase{"PVEDeathmatch", 1}),
                         [](const auto& info) { return std::string(info.param.session); });

}  // namespace
}  // namespace Brawler::Testing
