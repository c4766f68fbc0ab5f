// A real bot match started as a session, headless: between a round's start and its end nothing is
// written to disk (a save made in it would wait for its end), nor from the first round's end to the
// match's result (the bot record's appearances, counted at each round's reload, wait for the match's
// end), and nothing is left held after the match's end, which has counted every appearance.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "bots/BotAssetManager.h"
#include "foundation/LoadManager.h"
#include "foundation/SavePoints.h"
#include "match/MatchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/os/AtomicFile.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Data::AIEasy;
using ArtificialIntelligence::Data::BotAssetManager;

TEST(RoundSavesTest, ABotMatchWritesNothingToDiskFromItsFirstRoundToItsResult) {
  ScopedDataFolder data;
  // The report of a match played before in this process is forgotten: its result would end the
  // wait for this one's before it began.
  Matches::MatchReport::SessionStarted("");
  engine::Engine engine;
  StartHeadlessSession(engine, "PVEOneVSOne");
  // The start-up holds its saves too, for a frame or two: the rounds come after it.
  for (int frame = 0; frame < 10 && SavePoints::StartingUp(); ++frame) engine.Frame(1.0f / 60.0f);
  ASSERT_FALSE(SavePoints::StartingUp());

  int roundFrames = 0, rounds = 0, writesInRounds = 0, writesBetweenRounds = 0;
  int frame = 0;
  for (; frame < 60 * 600 && Matches::MatchReport::Section()["result"].is_null(); ++frame) {
    const bool inRound = SavePoints::Holding();
    const long writes = engine::AtomicFile::Writes();
    engine.Frame(1.0f / 60.0f);
    const int written = static_cast<int>(engine::AtomicFile::Writes() - writes);
    if (inRound && SavePoints::Holding()) {
      ++roundFrames;
      writesInRounds += written;
    } else if (inRound) {  // the round ended in this frame
      ++rounds;
      EXPECT_EQ(SavePoints::Held(), SavePoints::HeldForMatch()) << "the round's end wrote what the round held";
    } else if (rounds > 0) {
      writesBetweenRounds += written;
    }
  }
  ASSERT_FALSE(Matches::MatchReport::Section()["result"].is_null()) << "the match never ended";
  EXPECT_GE(rounds, 2);
  EXPECT_GT(roundFrames, 60 * 5);
  EXPECT_EQ(writesInRounds, 0);
  EXPECT_EQ(writesBetweenRounds, 0) << "the reloads between the rounds wrote";

  // The results screen ends the match: the appearances reach the file, one a round.
  for (const int last = frame + 60 * 30; frame < last && SavePoints::InMatch(); ++frame) engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(SavePoints::InMatch()) << "the results screen never ended the match";
  EXPECT_EQ(SavePoints::Held(), 0);
  AIEasy onDisk;
  onDisk.gameWithBotPlayed = -1;
  LoadManager::LoadBinary(onDisk, AIEasy::kName, BotAssetManager::Folder());
  EXPECT_EQ(onDisk.gameWithBotPlayed, AIEasy::Initial().gameWithBotPlayed + rounds);
}

}  // namespace
}  // namespace Brawler::Testing
