// A bot following a path: the walk ends at the last boundary, a new path replaces the old one, and
// the brain starts deciding only once the round has started.
#include <gtest/gtest.h>

#include "bots/Commands.h"
#include "tests/bots/BotFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Bot;
using ArtificialIntelligence::Commands::Command;
using V = engine::Vector2;

// Each test gets a bot whose commander is switched off, so the paths it follows are those the test
// asks for. A request is answered during a later frame, which is why the tests step the engine
// between asking and checking.
class PathFollowingTest : public BotTest {
 protected:
  void SetUp() override {
    BotTest::SetUp();
    bot = MakeBot({-6, 1.2f});
    ASSERT_NE(bot, nullptr);
    bot->commander->setEnabled(false);
    Run(0.3f);
  }
  Bot* bot = nullptr;
};

TEST_F(PathFollowingTest, TheBotWalksItsPathAndStopsWalkingAtItsEnd) {
  bot->FindPathToPoint({-2, 1.2f});
  EXPECT_EQ(bot->PathLength(), 0) << "the answer comes a frame later";
  engine.Frame(kStep);
  ASSERT_GT(bot->PathLength(), 0);
  EXPECT_TRUE(bot->IsPathFollow());
  // The cap of 300 frames turns a walk that never ends into a failed check below instead of a
  // hang.
  for (int i = 0; i < 300 && bot->IsPathFollow(); ++i) engine.Frame(kStep);
  EXPECT_FALSE(bot->IsPathFollow());
  EXPECT_FALSE(bot->isWalking) << "the brake may act again";
  // The tolerance accepts a stop from x -3.5 to -0.5, both well clear of the start at -6.
  EXPECT_NEAR(bot->transform()->position().x, -2, 1.5f);
}

TEST_F(PathFollowingTest, ANewPathReplacesTheOldOne) {
  bot->FindPathToPoint({8, 1.2f});
  engine.Frame(kStep);
  // Holding the locked state keeps it alive after the bot drops it, so its flags can still be read
  // and the new state cannot reuse its address.
  const auto first = bot->FollowPathRoutine.state().lock();
  ASSERT_TRUE(first);
  bot->FindPathToPoint({-10, 1.2f});
  engine.Frame(kStep);
  EXPECT_NE(bot->FollowPathRoutine.state().lock(), first);
  EXPECT_TRUE(first->finished || first->stopRequested) << "the old walk was stopped";
  Run(2);
  // The first goal lies to the right of the start at -6 and the second to the left, so ending left
  // of -6.5 shows which one is followed.
  EXPECT_LT(bot->transform()->position().x, -6.5f) << "walking the new way";
}

TEST_F(PathFollowingTest, APathThatCanNotBeFoundRaisesTheFailureEvent) {
  int failures = 0;
  bot->onPathFindFailureEvent.Add([&] { ++failures; });
  // A wall of unwalkable nodes from the grid's bottom to its top between the bot and the point.
  const ArtificialIntelligence::Path::Node* across = grid->NodeFromWorldPoint({-3, 1.2f});
  // The column must have no gap, since the search walks round a partial wall. The goal's own node
  // stays open, so no nearer node stands in for it.
  for (int y = 0; y < grid->gridSizeY; ++y) grid->At(across->gridX, y).walkable = false;
  bot->FindPathToPoint({0, 1.2f});
  engine.Frame(kStep);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(bot->IsPathFollow());
}

TEST_F(PathFollowingTest, ADeadBotAsksForNoPath) {
  bot->alive = false;
  bot->FindPathToPoint({-1, 1.2f});
  // Even a living bot has no path before this frame, so without it the check would prove nothing.
  engine.Frame(kStep);
  EXPECT_EQ(bot->PathLength(), 0);
}

TEST_F(PathFollowingTest, BeforeTheRoundStartsTheBodyDoesNotMoveAlongItsPath) {
  StaticSettings::IsGameStarted = false;
  const float x = bot->transform()->position().x;
  bot->FindPathToPoint({-1, 1.2f});
  Run(1);
  EXPECT_NEAR(bot->transform()->position().x, x, 0.2f);
}

// The commander stays enabled here, unlike in the fixture above.
class BrainStartTest : public BotTest {};

TEST_F(BrainStartTest, TheBrainDecidesOnlyOnceTheRoundHasStartedAndThenOnceASecond) {
  StaticSettings::IsGameStarted = false;
  Bot* bot = MakeBot({-6, 1.2f});
  Person::Player* player = Player({-1, 1.2f});
  Run(2);
  EXPECT_EQ(bot->PathLength(), 0) << "no decision before the round starts";
  EXPECT_EQ(bot->commander->targetForCombat.get(), nullptr);
  StaticSettings::IsGameStarted = true;
  Run(0.5f);
  EXPECT_EQ(bot->commander->targetForCombat.get(), player->current.get()) << "the target is chosen at once";
  EXPECT_EQ(bot->PathLength(), 0) << "the first decision comes a second later";
  // This makes 1.2 s since the start: past the first decision at 1 s, before a second at 2 s.
  Run(0.7f);
  EXPECT_EQ(bot->commander->commandType, Command::TargetSearch);
  EXPECT_GT(bot->PathLength(), 0);
}

}  // namespace
}  // namespace Brawler::Testing

namespace Brawler::Testing {
namespace {

TEST_F(BrainStartTest, ABotWithOneCustomFlagMakesNoDecisionsAndAScriptedBotNeverPunches) {
  Bot* bot = MakeBot({-6, 1.2f});
  Person::Player* player = Player({-4, 1.2f});
  bot->commander->useCustomSetup = true;
  Run(3);
  EXPECT_EQ(bot->PathLength(), 0);
  EXPECT_EQ(bot->commander->commandType, Command::WeaponSearch);
  EXPECT_FALSE(ArtificialIntelligence::Commands::MeleeCommand::Allowed(bot, player->current.get()));
  // No frame runs between the two calls, so the flag alone changes the answer.
  bot->commander->useCustomSetup = false;
  EXPECT_TRUE(ArtificialIntelligence::Commands::MeleeCommand::Allowed(bot, player->current.get()));
}

}  // namespace
}  // namespace Brawler::Testing
