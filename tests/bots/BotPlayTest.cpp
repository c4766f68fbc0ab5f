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
};

class BotPlayTest : public BotTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(BotPlayTest, ABotWalksToAnIdlePlayerAndPunchesHimToDeath) {
  ArtificialIntelligence::Bot* bot = MakeBot({-6, 1.2f});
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

INSTANTIATE_TEST_SUITE_P(Places, BotPlayTest,
                         ::testing::Values(PlayCase{"on the ground", {1, 1.2f}}, PlayCase{"on the block", {4, 2.2f}},
                                           PlayCase{"behind the block", {9, 1.2f}},
                                           // in the node next to the bot's: a path of one step
                                           PlayCase{"beside the bot", {-5.4f, 1.2f}}));

}  // namespace
}  // namespace Brawler::Testing
