// The rank badge: the set and stars it lights, and what a win or a loss animates.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStatsStore.h"
#include "progression/ProgressionLinks.h"
#include "progression/RankBadge.h"

namespace Brawler {
namespace {

// Sums the values reported for rank levels and ignores other statistics, so a test can tell a
// promotion from a plain win or a loss.
struct RankCounts : IDailyQuestStatistics {
  int rankLevels = 0;
  void AddStatistic(ProgressionDailyStat stat, int value) override {
    if (stat == ProgressionDailyStat::getRankLevel) rankLevels += value;
  }
};

class RankBadgeTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    PlayerGlobalSettings::CreateInstance()->customMenu = 5;
    auto* global = engine::GameObject::Create("Global");
    // Both components are attached before the object is switched on, so neither wakes without the
    // other.
    global->SetActive(false);
    data = global->AddComponent<AchievementListData>();
    data->asset.clear();
    global->AddComponent<AchievementStatsStore>();
    global->SetActive(true);
    // Ranks 25 to 1, three stars each in the lowest group and in the rest.
    for (int i = 0; i < 25; ++i)
      data->ranks.data.push_back({25 - i, 3 * i, 3 * i + 2, 3, "rank" + std::to_string(25 - i)});
    auto* go = engine::GameObject::Create("Badge");
    go->SetActive(false);
    badge = go->AddComponent<RankBadge>();
    badge->badge = engine::GameObject::Create("Emblem", go->transform())->AddComponent<engine::UiImage>();
    // Makes one holder under the badge with three star images inside. Both parameters are
    // references, so the badge's own fields are filled in.
    auto makeSet = [&](std::vector<engine::Ref<engine::UiImage>>& set, engine::Ref<engine::GameObject>& holder) {
      holder = engine::GameObject::Create("Set", go->transform());
      for (int i = 0; i < 3; ++i)
        set.push_back(engine::GameObject::Create("Star", holder->transform())->AddComponent<engine::UiImage>());
    };
    makeSet(badge->r25_21, badge->r25_21Holder);
    makeSet(badge->r20_16, badge->r20_16Holder);
    makeSet(badge->r15_11, badge->r15_11Holder);
    makeSet(badge->r10_6, badge->r10_6Holder);
    makeSet(badge->r5_1, badge->r5_1Holder);
    go->SetActive(true);
    ProgressionLinks::dailyQuests = &counts;
  }
  void TearDown() override { ProgressionLinks::dailyQuests = nullptr; }
  // Looks at each star's own flag and not its holder's, so a star left on inside a hidden set
  // still counts as lit.
  std::vector<bool> Lit(const std::vector<engine::Ref<engine::UiImage>>& set) {
    std::vector<bool> lit;
    for (const auto& s : set) lit.push_back(s->gameObject()->activeSelf());
    return lit;
  }
  // Steps of 0.1 s, where float rounding can add or drop a frame near the end. The tests therefore
  // look at 3.2 and 3.7 s, clear of the change at 3.5.
  void Wait(float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) engine.Frame(0.1f);
  }

  AchievementListData* data = nullptr;
  RankBadge* badge = nullptr;
  RankCounts counts;
};

TEST_F(RankBadgeTest, ShowsTheEmblemAndTheStarsOfTheRankInItsSet) {
  // Entry i covers stars 3i to 3i + 2 for rank 25 - i. 44 lies in 42 to 44, where i is 14, and is
  // two above the start, so two stars are lit and the last has index 1.
  data->rankStars = 44;  // rank 11, 2 stars
  badge->ShowRank();
  EXPECT_EQ(badge->badge->spritePath(), "rank11");
  EXPECT_TRUE(badge->r15_11Holder->activeSelf());
  EXPECT_FALSE(badge->r10_6Holder->activeSelf());
  EXPECT_EQ(Lit(badge->r15_11), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(badge->lastStarI, 1);
}

TEST_F(RankBadgeTest, ALossAtNoStarsKeepsTheRankAndTakesTheFirstStarAway) {
  // The count is 0 already and must not go negative.
  badge->AddRank(false);
  EXPECT_EQ(data->rankStars, 0);
  EXPECT_EQ(badge->lastAnimatedStar, 0);
  EXPECT_EQ(counts.rankLevels, 0);
}

TEST_F(RankBadgeTest, AWinOutOfABracketPromotesAndShowsTheNewEmblemWithoutStarsAfterThreeAndAHalfSeconds) {
  data->rankStars = 44;  // the top of rank 11
  badge->AddRank(true);
  // The win makes 45, the first step of rank 10. The data and the statistic change at once, while
  // the emblem waits for the animation.
  EXPECT_EQ(data->GetRank(), 10);
  EXPECT_EQ(counts.rankLevels, 1);
  Wait(3.2f);
  EXPECT_EQ(badge->badge->spritePath(), "rank11");
  Wait(0.5f);
  EXPECT_EQ(badge->badge->spritePath(), "rank10");
  // 45 is zero stars above the start of rank 10, and the set of the old rank must be dark as well.
  for (auto* set : {&badge->r15_11, &badge->r10_6}) EXPECT_EQ(Lit(*set), (std::vector<bool>{false, false, false}));
}

TEST_F(RankBadgeTest, ALossOutOfABracketDropsAndDrawsTheNewStarsInTheLowerSet) {
  data->rankStars = 45;  // the bottom of rank 10
  // 45 falls to 44, back in rank 11, whose stars belong to a different set.
  badge->AddRank(false);
  EXPECT_EQ(data->GetRank(), 11);
  EXPECT_EQ(counts.rankLevels, 0);  // a drop is no deed
  Wait(3.7f);
  EXPECT_EQ(badge->badge->spritePath(), "rank11");
  EXPECT_TRUE(badge->r15_11Holder->activeSelf());
  EXPECT_EQ(Lit(badge->r15_11), (std::vector<bool>{true, true, false}));  // 44 is the third step of 42 to 44
}

TEST_F(RankBadgeTest, AWinWithEveryStarOfTheSetLitShowsTheLastStar) {
  // The top rank holds more stars than its set shows: the star at the last position animates.
  data->rankStars = 74;
  // 74 ends the last range, 72 to 74, so there is no rank to move up to. The star index has to
  // stay at 2, the last of three.
  badge->AddRank(true);
  EXPECT_EQ(data->GetRank(), 1);
  EXPECT_EQ(badge->lastAnimatedStar, 2);
  data->rankStars = 6;  // rank 23, no star yet
  // 6 becomes 7, one above the start of rank 23, so the star at index 0 animates. No frame ran
  // since the previous win, so this one starts while that animation is still pending.
  badge->AddRank(true);
  EXPECT_EQ(badge->lastAnimatedStar, 0);
  Wait(3.2f);
  EXPECT_FALSE(badge->r25_21[0]->gameObject()->activeSelf());  // the effect stands in for it
}

}  // namespace
}  // namespace Brawler
