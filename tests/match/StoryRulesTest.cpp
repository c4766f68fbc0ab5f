// The story ladder's rules on its saved progress, with the ladder's own examples.
#include <gtest/gtest.h>

#include "match/StoryRules.h"

namespace Brawler::Matches {
namespace {

// Levels are counted from 0, so the last one is 15.
constexpr int kLevels = 16;

// Scene names count from 1: level 12 is "League 13".
std::string Scene(int level) { return "League " + std::to_string(level + 1); }

/// A ladder whose levels 0 to `won` - 1 are won.
StorySave WonUpTo(int won) {
  StorySave save;
  // One entry per level in order, so the number of entries is also the next level to play. The
  // lists kept per level are not filled here, which leaves the padding to the rules under test.
  for (int i = 0; i < won; ++i) save.lastPlayedStory.emplace_back(Scene(i), true);
  return save;
}

// A first win adds one entry and moves the next battle from 0 to 1.
TEST(StoryRules, NewPlayerClimbs) {
  StorySave save;
  EXPECT_EQ(StoryRules::NextBattle(save, kLevels), 0);
  StoryRules::BookResult(save, Scene(0), true, kLevels);
  ASSERT_EQ(save.lastPlayedStory.size(), 1u);
  EXPECT_TRUE(save.lastPlayedStory[0].playedAndWin);
  EXPECT_TRUE(save.ShowAnimationUp && save.ShowBanner && !save.charTransferShown);
  EXPECT_EQ(StoryRules::NextBattle(save, kLevels), 1);
}

// The loss is not recorded: the list stays at five entries, so level 5 comes up again. The banner
// shows, but there is no fall to animate.
TEST(StoryRules, LossBeforeThePointOfNoReturnReplaysTheLevel) {
  StorySave save = WonUpTo(5);
  StoryRules::BookResult(save, Scene(5), false, kLevels);
  EXPECT_EQ(save.lastPlayedStory.size(), 5u);
  EXPECT_TRUE(save.ShowBanner && save.charTransferShown);
  EXPECT_FALSE(save.ShowAnimationDown);
  EXPECT_EQ(StoryRules::NextBattle(save, kLevels), 5);
}

// Here the loss is recorded as a 13th entry. The fall then removes it together with the win on
// level 11, leaving levels 0 to 10, so the hero drops from level 12 to 11.
TEST(StoryRules, LossPastThePointOfNoReturnFalls) {
  StorySave save = WonUpTo(12);
  StoryRules::BookResult(save, Scene(12), false, kLevels);
  ASSERT_EQ(save.lastPlayedStory.size(), 13u);
  EXPECT_FALSE(save.lastPlayedStory.back().playedAndWin);
  ASSERT_EQ(save.loosesPerLevel.size(), static_cast<size_t>(kLevels));  // padded on the way
  EXPECT_EQ(save.loosesPerLevel[12], 1);
  EXPECT_TRUE(save.ShowAnimationDown && save.lastWasLose);

  // A copy, so that both ways of falling start from the same save.
  StorySave viaLadder = save;
  StoryRules::ApplyFall(viaLadder);
  EXPECT_EQ(viaLadder.lastPlayedStory.back().levelName, Scene(10));
  EXPECT_EQ(StoryRules::NextBattle(viaLadder, kLevels), 11);
  // Without the ladder in between, the lobby's clean-up removes the same two entries.
  EXPECT_EQ(StoryRules::NextBattle(save, kLevels), 11);
  EXPECT_EQ(save.lastPlayedStory.size(), viaLadder.lastPlayedStory.size());
}

// One loss on level 12 offers nothing (-1). The count has to outlast the fall and the win on level
// 11 for the second loss to bring the offer. Accepting it clears the count and keeps the hero on
// 12 instead of dropping him to 11.
TEST(StoryRules, SecondLossOnALevelOffersTheCheckpoint) {
  StorySave save = WonUpTo(12);
  StoryRules::BookResult(save, Scene(12), false, kLevels);
  StoryRules::ApplyFall(save);
  EXPECT_EQ(StoryRules::CheckpointLevel(save), -1);
  StoryRules::BookResult(save, Scene(11), true, kLevels);
  StoryRules::BookResult(save, Scene(12), false, kLevels);
  ASSERT_EQ(StoryRules::CheckpointLevel(save), 12);
  StoryRules::AcceptCheckpoint(save, 12);
  EXPECT_EQ(save.pointOfNoReturn, 12);
  EXPECT_EQ(save.loosesPerLevel[12], 0);
  EXPECT_EQ(StoryRules::NextBattle(save, kLevels), 12);
  // A later loss on level 13 drops the hero to level 12.
  StoryRules::BookResult(save, Scene(12), true, kLevels);
  StoryRules::BookResult(save, Scene(13), false, kLevels);
  StoryRules::ApplyFall(save);
  EXPECT_EQ(StoryRules::NextBattle(save, kLevels), 12);
}

// A loss on level 11 sets one flag, and winning that level after the fall sets the other. The fall
// goes back to level 10, so that level has to be won again first.
TEST(StoryRules, LeagueInterstitialFlags) {
  StorySave save = WonUpTo(11);
  StoryRules::BookResult(save, Scene(11), false, kLevels);
  EXPECT_TRUE(save.lastWasLose);
  StoryRules::ApplyFall(save);
  StoryRules::BookResult(save, Scene(10), true, kLevels);
  StoryRules::BookResult(save, Scene(11), true, kLevels);
  EXPECT_TRUE(save.thisWasWin);

  // One level lower, a loss sets neither flag.
  StorySave tenth = WonUpTo(10);
  StoryRules::BookResult(tenth, Scene(10), false, kLevels);
  EXPECT_FALSE(tenth.lastWasLose || tenth.thisWasWin);
}

// With all 16 won, the answer is -1 and not 16, which would be no valid level.
TEST(StoryRules, AFinishedLadderHasNoNextBattle) {
  StorySave save = WonUpTo(kLevels);
  EXPECT_EQ(StoryRules::NextBattle(save, kLevels), -1);
}

// Three wins reach levels 0 to 2, so 2 can be collected and 3 cannot. The second Collect returns
// false, and a caller can grant the reward on true alone.
TEST(StoryRules, ARewardIsCollectedOnce) {
  StorySave save = WonUpTo(3);
  StoryRules::PadLists(save, kLevels);
  EXPECT_FALSE(StoryRules::CanCollect(save, 3));  // not reached
  EXPECT_TRUE(StoryRules::Collect(save, 2));
  EXPECT_FALSE(StoryRules::Collect(save, 2));
  // PadLists is left out on purpose: Collect has to cope with the short lists itself before it
  // marks level 2.
  StorySave shortLists = WonUpTo(3);  // lists shorter than the ladder after an old save
  EXPECT_TRUE(StoryRules::Collect(shortLists, 2));
  EXPECT_TRUE(shortLists.rewardRecieved[2]);
}

}  // namespace
}  // namespace Brawler::Matches
