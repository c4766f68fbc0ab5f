// A bot against a player who does nothing: it walks to the player over the arena, punches, and wins.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/bots/BotFixture.h"

namespace Brawler::Testing {
namespace {

struct PlayCase {
  const char* where;
  engine::Vector2 player;
  /// A platform of the arenas' size (3 x 0.3) centred here, when set.
  bool platform = false;
  engine::Vector2 platformAt{};
  engine::Vector2 bot{-6, 1.2f};
};

class BotPlayTest : public BotTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(BotPlayTest, ABotWalksToAnIdlePlayerAndPunchesHimToDeath) {
  if (GetParam().platform) {
    Box(GetParam().platformAt, {3, 0.3f});
    grid->CreateGrid();
  }
  ArtificialIntelligence::Bot* bot = MakeBot(GetParam().bot);
  Person::Player* player = Player(GetParam().player);
  ASSERT_NE(bot, nullptr);
  float firstHit = -1;
  for (int second = 0; second < 45 && player->alive; ++second) {
    Run(1);
    if (firstHit < 0 && player->health < 100) firstHit = static_cast<float>(second + 1);
    if (std::getenv("BOT_TRACE"))
      std::printf("t=%2d bot (%.2f, %.2f) tilt %.0f player (%.2f, %.2f) health %.0f path %d\n", second + 1,
                  bot->transform()->position().x, bot->transform()->position().y, bot->TiltFromUpright(),
                  player->transform()->position().x, player->transform()->position().y, player->health,
                  bot->PathLength());
  }
  EXPECT_FALSE(player->alive);
  EXPECT_TRUE(bot->alive);
  EXPECT_GT(firstHit, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BotPlayTest,
    ::testing::Values(PlayCase{"on the ground", {1, 1.2f}}, PlayCase{"on the block", {4, 2.2f}},
                      PlayCase{"behind the block", {9, 1.2f}},
                      // in the node next to the bot's: a path of one step
                      PlayCase{"beside the bot", {-5.4f, 1.2f}},
                      // under a platform at head height (as in Arena Meadow),
                      // the bot dropping in from above: it lands on his head, or
                      // beside him under the platform, and its path is the one
                      // node it stands on; it used to punch down from there for
                      // the rest of the round
                      PlayCase{"under a low platform", {-1.8f, 1.2f}, true, {-1, 2.4f}, {-3.5f, 2.9f}},
                      PlayCase{"beside a low platform", {-2, 1.2f}, true, {-1, 2.4f}, {-4.5f, 1.2f}}));

}  // namespace
}  // namespace Brawler::Testing
