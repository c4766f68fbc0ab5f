// The pure rules of a match with the numbers of the game's design.
#include <gtest/gtest.h>

#include <deque>

#include "match/MatchRules.h"

namespace Brawler::Matches {
namespace {

TEST(MatchRules, RoundPointsFollowDamageAndHealthKept) {
  struct Case {
    float damage, health;
    int points;
  } cases[] = {
      {80, 55, 74},     // 80 / 70 * 65 = 74.29
      {0, 100, 30},     // nothing dealt: the floor
      {40, 100, 104},   // 40 / 25 * 65
      {10, 50, 30},     // 8.67 is below the floor
      {-1, -1, 30},     // no entry at all
      {150, 120, 390},  // health above 100 pays as 100: 150 / 25 * 65
      {5, 100, 30},     // 13 is below the floor
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchRules::RoundPoints(c.damage, c.health), c.points) << c.damage << "/" << c.health;
}

TEST(MatchRules, RoundPointsRoundHalvesToEven) {
  // damage / 25 * 65 with health 100: 30.5 and 31.5 are exact halves.
  EXPECT_EQ(MatchRules::RoundPoints(30.5f * 25 / 65, 100), 30);
  EXPECT_EQ(MatchRules::RoundPoints(31.5f * 25 / 65, 100), 32);
  EXPECT_EQ(MatchRules::TimerDisplay(2.5f), 2);
  EXPECT_EQ(MatchRules::TimerDisplay(3.5f), 4);
  EXPECT_EQ(MatchRules::TimerDisplay(59.4f), 59);
}

TEST(MatchRules, DealerlessDamageIsSharedAmongTheOthers) {
  EXPECT_FLOAT_EQ(MatchRules::DealerlessShare(10, 3), 5);
  EXPECT_FLOAT_EQ(MatchRules::DealerlessShare(12, 2), 12);
  EXPECT_FLOAT_EQ(MatchRules::DealerlessShare(10, 1), 0);  // the taker alone: nothing is booked
  EXPECT_FLOAT_EQ(MatchRules::DealerlessShare(10, 0), 0);
}

TEST(MatchRules, StandingCountsOnlyThoseStrictlyAhead) {
  EXPECT_EQ(MatchRules::Standing({4, 4, 6, 1}, 4), 1);
  EXPECT_EQ(MatchRules::Standing({4, 4, 4, 4}, 4), 0);
  EXPECT_EQ(MatchRules::Standing({9, 8, 7, -3}, -3), 3);
  const std::vector<int> table{300, 200, 100, 50};
  EXPECT_EQ(MatchRules::DeathmatchPoints(table, 1), 200);
  EXPECT_EQ(MatchRules::DeathmatchPoints(table, 7), 50);  // past the table: its last entry
  EXPECT_EQ(MatchRules::DeathmatchPoints({}, 0), 0);
}

TEST(MatchRules, OfflineBestOfThree) {
  std::map<int, int> data;
  MatchRules::AddWin(data, 1, true, false);
  EXPECT_EQ(data, (std::map<int, int>{{1, 1}}));
  EXPECT_EQ(MatchRules::Check(data, false, 1), MatchOutcome::Ongoing);
  MatchRules::AddWin(data, 2, false, false);
  EXPECT_EQ(data, (std::map<int, int>{{1, 1}, {2, 1}}));
  MatchRules::AddWin(data, 1, true, false);
  EXPECT_EQ(MatchRules::Check(data, false, 1), MatchOutcome::Won);

  std::map<int, int> lost{{2, 2}};
  EXPECT_EQ(MatchRules::Check(lost, false, 1), MatchOutcome::Lost);
}

TEST(MatchRules, OnlineBothDevicesBookBothReports) {
  // Actor 1 wins the round: its report adds a win to its key, actor 2's report only adds its key.
  for (int local : {1, 2}) {
    std::map<int, int> data;
    MatchRules::AddWin(data, 1, true, true);
    MatchRules::AddWin(data, 2, false, true);
    EXPECT_EQ(data, (std::map<int, int>{{1, 1}, {2, 0}}));
    MatchRules::AddWin(data, 2, false, true);
    MatchRules::AddWin(data, 1, true, true);
    EXPECT_EQ(MatchRules::Check(data, true, local), local == 1 ? MatchOutcome::Won : MatchOutcome::Lost);
  }
}

TEST(MatchRules, RematchArena) {
  const std::vector<std::string> arenas{"A", "B", "C"};
  std::deque<int> draws;
  auto draw = [&](int n) {
    const int d = draws.empty() ? 0 : draws.front();
    if (!draws.empty()) draws.pop_front();
    return d % n;
  };
  // In order: the next arena, and round to the first.
  std::vector<int> played;
  EXPECT_EQ(MatchRules::RematchArena(arenas, "A", played, false, draw), 1);
  EXPECT_EQ(MatchRules::RematchArena(arenas, "C", played, false, draw), 0);
  // Random: drawn until an arena not played comes up.
  played = {};
  draws = {0, 0, 2};
  EXPECT_EQ(MatchRules::RematchArena(arenas, "A", played, true, draw), 2);
  EXPECT_EQ(played, (std::vector<int>{0}));
  // Every arena played: the list keeps only the current one before drawing.
  played = {0, 1};
  draws = {2, 0, 1};
  EXPECT_EQ(MatchRules::RematchArena(arenas, "C", played, true, draw), 0);
  EXPECT_EQ(played, (std::vector<int>{2}));
  // One arena: that one, without drawing for ever.
  played = {};
  EXPECT_EQ(MatchRules::RematchArena({"Only"}, "Only", played, true, [](int) { return 0; }), 0);
  // The current scene is not an arena: still an index in range.
  played = {};
  EXPECT_EQ(MatchRules::RematchArena(arenas, "Menu", played, false, draw), 0);
  EXPECT_TRUE(played.empty());
  // A draw that never finds a free arena ends in range.
  played = {};
  EXPECT_EQ(MatchRules::RematchArena(arenas, "A", played, true, [](int) { return 0; }), 1);
  EXPECT_EQ(MatchRules::RematchArena({}, "A", played, true, draw), -1);
}

}  // namespace
}  // namespace Brawler::Matches

#include "match/MatchSettings.h"

namespace Brawler::Matches {
namespace {

TEST(MatchSettings, TheServerAddressComesAsHostAndPort) {
  std::string error;
  EXPECT_TRUE(MatchSettings::SetServer("127.0.0.1:5055", &error));
  EXPECT_EQ(MatchSettings::Server().address, "127.0.0.1");
  EXPECT_EQ(MatchSettings::Server().port, 5055);
  for (const char* bad : {"127.0.0.1", ":5055", "host:", "host:0", "host:65536", "host:12ab", "host:-1"}) {
    EXPECT_FALSE(MatchSettings::SetServer(bad, &error)) << bad;
    EXPECT_NE(error.find("HOST:PORT"), std::string::npos);
  }
  EXPECT_EQ(MatchSettings::Server().port, 5055);  // a refused address changes nothing
}

}  // namespace
}  // namespace Brawler::Matches
