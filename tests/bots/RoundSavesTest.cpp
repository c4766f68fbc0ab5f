// A real bot match started as a session, headless: between a round's start and its end nothing is
// written to disk (a save made in it would wait for its end), and nothing is left held after it.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "foundation/SavePoints.h"
#include "match/MatchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/os/AtomicFile.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

TEST(RoundSavesTest, ABotMatchWritesNothingToDiskInsideItsRounds) {
  ScopedDataFolder data;
  engine::Engine engine;
  StartHeadlessSession(engine, "PVEOneVSOne");

  int roundFrames = 0, rounds = 0, writesInRounds = 0;
  for (int frame = 0; frame < 60 * 600 && Matches::MatchReport::Section()["result"].is_null(); ++frame) {
    const bool inRound = SavePoints::Holding();
    const long writes = engine::AtomicFile::Writes();
    engine.Frame(1.0f / 60.0f);
    if (inRound && SavePoints::Holding()) {
      ++roundFrames;
      writesInRounds += static_cast<int>(engine::AtomicFile::Writes() - writes);
    } else if (inRound) {  // the round ended in this frame
      ++rounds;
      EXPECT_EQ(SavePoints::Held(), 0) << "the round's end wrote what it held";
    }
  }
  ASSERT_FALSE(Matches::MatchReport::Section()["result"].is_null()) << "the match never ended";
  EXPECT_GE(rounds, 2);
  EXPECT_GT(roundFrames, 60 * 5);
  EXPECT_EQ(writesInRounds, 0);
}

}  // namespace
}  // namespace Brawler::Testing
