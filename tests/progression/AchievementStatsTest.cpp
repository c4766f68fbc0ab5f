// The achievement store: points carried and capped at the first unclaimed tier, reached tiers, the
// custom achievements, the statistics text, the three saved texts and their load, damaged texts.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/core/GameObject.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStatsStore.h"
#include "progression/ProgressionLinks.h"
#include "rewards/DailyQuestList.h"

namespace Brawler {
namespace {

// Builds a definition with its three tier thresholds and starting points, and leaves the reached
// and claimed flags and hasTiers at their defaults. A test that needs a tier reached or claimed
// sets the flag on the list afterwards or lets the store work it out.
AchievementInfo Ach(int index, StatName stat, int t1, int t2, int t3, int points = 0) {
  AchievementInfo a;
  a.index = index;
  a.statisticName = stat;
  a.t1Pts = t1;
  a.t2Pts = t2;
  a.t3Pts = t3;
  a.currentPoints = points;
  return a;
}

// Adds up the values reported for reached achievements and ignores the other daily statistics, so
// a test can tell a tier reported once from one reported again.
struct DailyCounts : IDailyQuestStatistics {
  int achievements = 0;
  void AddStatistic(ProgressionDailyStat stat, int value) override {
    if (stat == ProgressionDailyStat::getAchievement) achievements += value;
  }
};

class AchievementStatsTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    profile = PlayerGlobalSettings::CreateInstance();
    // The store counts nothing while customMenu is 4, so the fixture starts at 5, where counting
    // is on.
    profile->customMenu = 5;
    auto* go = engine::GameObject::Create("Global");
    // The object stays inactive while it is put together, so the asset path is already empty when
    // the components become active and each test fills the list itself.
    go->SetActive(false);
    data = go->AddComponent<AchievementListData>();
    data->asset.clear();
    store = go->AddComponent<AchievementStatsStore>();
    go->SetActive(true);
    // The link is a plain pointer to a member of this fixture, so TearDown has to clear it before
    // the fixture goes away.
    ProgressionLinks::dailyQuests = &daily;
  }
  void TearDown() override { ProgressionLinks::dailyQuests = nullptr; }
  std::vector<AchievementInfo>& List() { return data->achievements; }
  // Asks for the instance on each call, so it still reaches the current save after
  // DestroyInstance. A reference kept across that call would dangle.
  AchievementsSave& Saved() { return SaveFile::Instance()->achievementsSave; }

  PlayerGlobalSettings* profile = nullptr;
  AchievementListData* data = nullptr;
  AchievementStatsStore* store = nullptr;
  DailyCounts daily;
};

TEST_F(AchievementStatsTest, TheStoreIsTheGameWideInstance) { EXPECT_EQ(AchievementStats::instance, store); }

// The increment passes through the achievements of one statistic in list order, lowered by each
// cap. With 9 of 10 points and an increment of 3, the first stops at 10 having used 1, so the
// second gets only 1 and goes from 9 to 10, not 12. With 12 points over a threshold of 10, the
// first is pulled back to 10 and the remainder, which would be -2, counts as 0, so the second
// keeps its 5.
TEST_F(AchievementStatsTest, IncrementCarriesTheLoweredIncrementAndStopsAtAReachedTopTier) {
  struct Case {
    const char* what;
    std::vector<AchievementInfo> list;
    std::vector<std::array<bool, 4>> claimedAndTop;  // t1claimed, t2claimed, t3claimed, t3got per achievement
    int increment;
    std::vector<int> expected;
  } cases[] = {
      {"capped at tier 1", {Ach(0, StatName::wins, 10, 30, 50, 8)}, {{}}, 5, {10}},
      {"tier 1 claimed: counts on to tier 2",
       {Ach(0, StatName::wins, 10, 30, 50, 10)},
       {{true, false, false, false}},
       5,
       {15}},
      {"the second receives the lowered increment",
       {Ach(0, StatName::wins, 10, 30, 50, 9), Ach(1, StatName::wins, 50, 60, 70, 9)},
       {{}, {}},
       3,
       {10, 10}},
      {"points above the threshold carry nothing below 0",
       {Ach(0, StatName::wins, 10, 30, 50, 12), Ach(1, StatName::wins, 50, 60, 70, 5)},
       {{}, {}},
       1,
       {10, 5}},
      {"all claimed and the top tier reached: the rest is left alone",
       {Ach(0, StatName::wins, 1, 2, 3, 1), Ach(1, StatName::wins, 1, 2, 3, 3), Ach(2, StatName::wins, 10, 20, 30, 0)},
       {{}, {true, true, true, true}, {}},
       1,
       {1, 3, 0}},
      {"other statistics are not touched", {Ach(0, StatName::kill, 10, 20, 30, 4)}, {{}}, 3, {4}},
  };
  for (Case& c : cases) {
    List() = c.list;
    // The flags go onto the live list after the copy, since Ach cannot set them. Claimed tiers
    // decide which threshold caps the points: with tier 1 claimed, 10 + 5 gives 15 on the way to
    // 30.
    for (size_t i = 0; i < c.claimedAndTop.size(); ++i) {
      List()[i].t1claimed = c.claimedAndTop[i][0];
      List()[i].t2claimed = c.claimedAndTop[i][1];
      List()[i].t3claimed = c.claimedAndTop[i][2];
      List()[i].t3got = c.claimedAndTop[i][3];
    }
    store->IncrementLocalStat(StatName::wins, c.increment, false);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(List()[i].currentPoints, c.expected[i]) << c.what << " #" << i;
  }
}

// Update sets an absolute value instead of adding. The value 7 is stored whole under a threshold
// of 10 but cut to 5 under a threshold of 5, and a later 0 lowers the points again.
TEST_F(AchievementStatsTest, UpdateSetsPointsUnderTheThresholdAndSavesOnlyWhenAsked) {
  List() = {Ach(0, StatName::playLevel, 10, 20, 30, 4), Ach(1, StatName::playLevel, 5, 8, 9, 4)};
  store->UpdateLocalStat(StatName::playLevel, 7, false);
  EXPECT_EQ(List()[0].currentPoints, 7);
  EXPECT_EQ(List()[1].currentPoints, 5);
  EXPECT_FALSE(Saved().statistics.has_value());
  store->UpdateLocalStat(StatName::playLevel, 0, true);
  EXPECT_EQ(List()[0].currentPoints, 0);
  // Both achievements count playLevel, yet the text names it once. The closing level entry holds
  // the rank stars and is written even when they are 0.
  EXPECT_EQ(*Saved().statistics, R"({"playLevel":0,"level":0})");
}

// With customMenu at 4 the call neither counts nor saves, although saving was asked for. The
// dropped wins are not made up later: the second call leaves 3 points, not 6.
TEST_F(AchievementStatsTest, NothingCountsBeforeTheGuidedMenuEnds) {
  List() = {Ach(0, StatName::wins, 10, 20, 30)};
  profile->customMenu = 4;
  store->IncrementLocalStat(StatName::wins, 3, true);
  EXPECT_EQ(List()[0].currentPoints, 0);
  EXPECT_FALSE(Saved().statistics.has_value());
  profile->customMenu = 5;
  store->IncrementLocalStat(StatName::wins, 3, true);
  EXPECT_EQ(List()[0].currentPoints, 3);
}

TEST_F(AchievementStatsTest, TiersReachedCountForTheDailyQuestsOnce) {
  // The 30 points pass the tiers at 10 and 25 but not the one at 50, which makes two reports. The
  // second achievement has enough points for its three tiers, but without tiers it adds one
  // report, so the total is 3.
  List() = {Ach(0, StatName::wins, 10, 25, 50, 30), Ach(1, StatName::kill, 5, 6, 7, 7)};
  List()[1].hasTiers = false;
  List().push_back(Ach(26, StatName::none, 1, 2, 3));
  store->UpdateAchievementStatus();
  EXPECT_TRUE(List()[0].t1got && List()[0].t2got);
  EXPECT_FALSE(List()[0].t3got);
  EXPECT_TRUE(List()[1].t1got);
  EXPECT_FALSE(List()[1].t2got || List()[1].t3got);  // without tiers only tier 1 is tested
  EXPECT_EQ(daily.achievements, 3);
  // The flags set by the first call keep the second from reporting the same tiers again.
  store->UpdateAchievementStatus();
  EXPECT_EQ(daily.achievements, 3);
}

// Index 26 gets its points from the number of other achievements at their top tier. One call is
// enough: the two top tiers reached in it already count, giving 2 points, which meets the second
// threshold but not the third.
TEST_F(AchievementStatsTest, AllAchievementsCountsTheTopTiersReached) {
  List() = {Ach(0, StatName::wins, 1, 2, 3, 3), Ach(1, StatName::kill, 1, 2, 3, 3), Ach(26, StatName::none, 1, 2, 3)};
  store->UpdateAchievementStatus();
  EXPECT_EQ(List()[2].currentPoints, 2);
  EXPECT_TRUE(List()[2].t2got);
  EXPECT_FALSE(List()[2].t3got);
}

TEST_F(AchievementStatsTest, CustomAchievementsKeepTheFirstEntriesAndTheLastUnderTheThreshold) {
  // Index 10 takes its points from the levels played and index 21 from the settings played, so
  // neither needs a statistic of its own.
  List() = {Ach(10, StatName::none, 4, 8, 12), Ach(21, StatName::none, 2, 3, 4), Ach(26, StatName::none, 1, 2, 3)};
  data->customAchievementData.levelsPlayed = {3, 4, 5, 6, 7, 8};
  data->customAchievementData.settingsPlayed = {LevelSetting::asia, LevelSetting::space, LevelSetting::city};
  store->UpdateAchievementStatus();
  // The first unclaimed threshold is 4, so the list is cut to its first three entries and its
  // newest one: 6 and 7 go, 8 stays. For the settings the threshold is 2, which keeps one from the
  // front and the last.
  EXPECT_EQ(data->customAchievementData.levelsPlayed, (std::vector<int>{3, 4, 5, 8}));
  EXPECT_EQ(List()[0].currentPoints, 4);
  EXPECT_EQ(data->customAchievementData.settingsPlayed,
            (std::vector<LevelSetting>{LevelSetting::asia, LevelSetting::city}));
  EXPECT_EQ(List()[1].currentPoints, 2);

  // With every tier claimed the list stays whole.
  List()[0].t1claimed = List()[0].t2claimed = List()[0].t3claimed = true;
  // Thirteen levels exceed even the top threshold of 12. With nothing left to claim there is no
  // threshold to trim to, so the points follow the full length.
  data->customAchievementData.levelsPlayed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  store->UpdateAchievementStatus();
  EXPECT_EQ(List()[0].currentPoints, 13);
}

TEST_F(AchievementStatsTest, TheLoginStreakStaysStillWithoutALoginTime) {
  List() = {Ach(0, StatName::playLevel, 1, 2, 3), Ach(26, StatName::none, 1, 2, 3)};
  // Two passes show that repeating the update neither adds a point nor writes a login time while
  // loginRewardTime is still at its minimum.
  store->UpdateAchievementStatus();
  store->UpdateAchievementStatus();
  EXPECT_EQ(List()[0].currentPoints, 0);
  EXPECT_EQ(data->customAchievementData.loginRewardTime, engine::DateTime::MinValue);
}

TEST_F(AchievementStatsTest, StatisticsTextNamesEachStatisticOnceInListOrderWithTheRankStarsLast) {
  List() = {Ach(0, StatName::wins, 10, 20, 30, 4), Ach(1, StatName::kill, 10, 20, 30, 2),
            Ach(2, StatName::wins, 10, 20, 30, 7), Ach(3, StatName::none, 10, 20, 30, 9)};
  store->AddRank(3);
  // Of the two achievements counting wins, the first in the list supplies the value, so 4 is
  // written and not 7. The one without a statistic is left out.
  EXPECT_EQ(store->UpdateAllStatsString(), R"({"wins":4,"kill":2,"level":3})");
  EXPECT_EQ(store->UpdateStatString(StatName::kill), R"({"kill":2})");
  // A statistic that no achievement counts gives an empty text here and -1 from GetStatistic,
  // which keeps it apart from a real count of 0.
  EXPECT_EQ(store->UpdateStatString(StatName::taunt), "");
  EXPECT_EQ(store->GetStatistic(StatName::wins), 4);
  EXPECT_EQ(store->GetStatistic(StatName::taunt), -1);
  // Taking 5 from 3 stars would leave -2; the total stops at 0.
  store->AddRank(-5);
  EXPECT_EQ(store->RankStars(), 0);
}

TEST_F(AchievementStatsTest, TheThreeSavedTextsRoundTripByteForByte) {
  List() = {Ach(0, StatName::wins, 1, 2, 3, 2), Ach(10, StatName::none, 3, 6, 9), Ach(26, StatName::none, 1, 2, 3)};
  data->customAchievementData.levelsPlayed = {4, 7};
  data->customAchievementData.settingsPlayed = {LevelSetting::city};
  store->AddRank(6);
  store->UploadAllStats();
  store->SetUserAchievementData();
  // This has to be a copy, because the save instance is destroyed below and the texts are compared
  // afterwards.
  const AchievementsSave first = Saved();
  EXPECT_EQ(*first.statistics, R"({"wins":2,"level":6})");
  // The test never calls UpdateAchievementStatus, yet tiers 1 and 2 appear as reached for 2
  // points, so the calls that save also bring the flags up to date. Index 10 has two levels
  // against a threshold of 3 and stays false.
  EXPECT_EQ(*first.statusJson,
            R"([{"achievementIndex":0,"t1got":true,"t2got":true,"t3got":false,"t1claim":false,"t2claim":false,)"
            R"("t3claim":false,"t1watch":false,"t2watch":false,"t3watch":false},)"
            R"({"achievementIndex":10,"t1got":false,"t2got":false,"t3got":false,"t1claim":false,"t2claim":false,)"
            R"("t3claim":false,"t1watch":false,"t2watch":false,"t3watch":false},)"
            R"({"achievementIndex":26,"t1got":false,"t2got":false,"t3got":false,"t1claim":false,"t2claim":false,)"
            R"("t3claim":false,"t1watch":false,"t2watch":false,"t3watch":false}])");
  // Settings are saved as numbers, city being 2, and an unset login time is written as the minimum
  // date.
  EXPECT_EQ(*first.customStatusJson,
            R"({"levelsPlayed":[4,7],"settingsPlayed":[2],"loginRewardTime":"0001-01-01T00:00:00"})");

  // A new run reads them back into fresh definitions, then writes the same bytes.
  SaveFile::DestroyInstance();
  engine.Frame(0.02f);
  // Points, flags, custom lists and stars all start empty here, so whatever the checks find must
  // have come from the saved texts.
  List() = {Ach(0, StatName::wins, 1, 2, 3), Ach(10, StatName::none, 3, 6, 9), Ach(26, StatName::none, 1, 2, 3)};
  data->customAchievementData = {};
  data->rankStars = 0;
  ASSERT_TRUE(store->SetStatistics());
  std::vector<AchievementStatus> statuses;
  // SetUserData fills the status list that SetDataToAchievements then applies to the definitions,
  // so the two must run in this order.
  store->SetUserData(statuses);
  store->SetDataToAchievements(statuses);
  EXPECT_EQ(List()[0].currentPoints, 2);
  EXPECT_TRUE(List()[0].t2got);
  EXPECT_EQ(data->rankStars, 6);
  EXPECT_EQ(data->customAchievementData.levelsPlayed, (std::vector<int>{4, 7}));
  store->UploadAllStats();
  store->SetUserAchievementData();
  EXPECT_EQ(*Saved().statistics, *first.statistics);
  EXPECT_EQ(*Saved().statusJson, *first.statusJson);
  EXPECT_EQ(*Saved().customStatusJson, *first.customStatusJson);
}

TEST_F(AchievementStatsTest, DamagedTextsAreLoggedKeptAsideAndLeaveTheRestAlone) {
  struct Case {
    const char* what;
    std::string statistics, status, custom;
  } cases[] = {
      {"truncated", R"({"wins":)", R"([{"achievementIndex":0,"t1got":tr)", R"({"levelsPlayed":[1,)"},
      {"garbled", "\x01\x02zz", "not json at all", "{{{"},
      {"wrong shape", R"([1,2])", R"({"achievementIndex":0})", R"([3])"},
      {"wrong member types", R"({"wins":"many","kill":3})", R"([{"achievementIndex":"x"}])", R"({"levelsPlayed":"a"})"},
  };
  // The check after the loop reads what the last case left behind, so the case with wrong member
  // types must stay last. There the text for wins is refused and its 1 remains, while the 3 for
  // kill is taken.
  for (const Case& c : cases) {
    List() = {Ach(0, StatName::wins, 5, 6, 7, 1), Ach(1, StatName::kill, 5, 6, 7, 1), Ach(26, StatName::none, 1, 2, 3)};
    // The flag, the points of 1 and the single level 9 all differ from the defaults, so a failed
    // load that reset them would show.
    List()[0].t1got = true;
    data->customAchievementData.levelsPlayed = {9};
    Saved().statistics = c.statistics;
    Saved().statusJson = c.status;
    Saved().customStatusJson = c.custom;
    store->SetStatistics();
    std::vector<AchievementStatus> statuses;
    store->SetUserData(statuses);
    store->SetDataToAchievements(statuses);
    EXPECT_EQ(List()[0].currentPoints, 1) << c.what;
    EXPECT_TRUE(List()[0].t1got) << c.what;
    EXPECT_EQ(data->customAchievementData.levelsPlayed, std::vector<int>{9}) << c.what;
    // The texts stay in the save as they were until a deliberate save.
    EXPECT_EQ(*Saved().statusJson, c.status) << c.what;
    EXPECT_EQ(*Saved().customStatusJson, c.custom) << c.what;
    EXPECT_TRUE(test::Exists(folder / "Save/achievementsSave.statusJson.unreadable")) << c.what;
  }
  // A member of the right kind beside a wrong one still reads.
  EXPECT_EQ(List()[1].currentPoints, 3);
}

TEST(AchievementDefinitionsTest, RefusesDataThatBreaksTheInvariants) {
  // A valid set with indexes 0 to 26, a picture for each and two adjoining rank brackets, 0 to 4
  // and 5 to 9. It must pass by itself, so that a refusal below can only come from the one edit
  // made.
  auto good = [] {
    AchievementDefinitions d;
    for (int i = 0; i <= 26; ++i) {
      d.achievements.push_back(Ach(i, StatName::wins, 1, 2, 3));
      d.images.data.push_back({i, "l", "1", "2", "3"});
    }
    d.ranks.data = {{2, 0, 4, 5, "r2"}, {1, 5, 9, 5, "r1"}};
    return d;
  };
  EXPECT_EQ(good().Problem(), "");
  // Each case breaks one rule. For example, a minimum of 4 stars overlaps the bracket ending at 4,
  // a second tier of 0 falls below the first at 1, and removing the last picture leaves index 26
  // without one.
  struct Case {
    const char* what;
    std::function<void(AchievementDefinitions&)> breakIt;
  } cases[] = {
      {"empty", [](AchievementDefinitions& d) { d.achievements.clear(); }},
      {"no index 26", [](AchievementDefinitions& d) { d.achievements.pop_back(); }},
      {"counts level", [](AchievementDefinitions& d) { d.achievements[3].statisticName = StatName::level; }},
      {"0 threshold for 10", [](AchievementDefinitions& d) { d.achievements[10].t1Pts = 0; }},
      {"0 threshold for 21", [](AchievementDefinitions& d) { d.achievements[21].t1Pts = 0; }},
      {"index outside the pictures", [](AchievementDefinitions& d) { d.images.data.pop_back(); }},
      {"picture indexes with a gap", [](AchievementDefinitions& d) { d.images.data[4].index = 40; }},
      {"tiers not ascending", [](AchievementDefinitions& d) { d.achievements[2].t2Pts = 0; }},
      {"empty rank table", [](AchievementDefinitions& d) { d.ranks.data.clear(); }},
      {"overlapping ranks", [](AchievementDefinitions& d) { d.ranks.data[1].minStars = 4; }},
  };
  for (const Case& c : cases) {
    AchievementDefinitions d = good();
    c.breakIt(d);
    EXPECT_NE(d.Problem(), "") << c.what;
  }
}

// Claimed flags, not points, choose the threshold: with 5 points it moves from 10 to 25 once tier
// 1 is marked claimed. With no tier left there is no threshold, and the percentage is full
// whatever the points.
TEST(AchievementInfoTest, PercentAndThresholdFollowTheFirstUnclaimedTier) {
  AchievementInfo a = Ach(0, StatName::wins, 10, 25, 50, 5);
  EXPECT_EQ(a.Threshold(), 10);
  EXPECT_FLOAT_EQ(a.GetPercent(), 0.5f);
  a.t1claimed = true;
  EXPECT_EQ(a.Threshold(), 25);
  a.t2claimed = a.t3claimed = true;
  EXPECT_EQ(a.Threshold(), std::nullopt);
  EXPECT_FLOAT_EQ(a.GetPercent(), 1.0f);
  AchievementInfo zero = Ach(1, StatName::wins, 0, 0, 0);
  EXPECT_FLOAT_EQ(zero.GetPercent(), 1.0f);  // an empty target is done, not a division by zero
}

TEST(RankDataTest, RanksAndStarsByBracket) {
  RankData ranks;
  // 25 ranks of 3 stars each, the top one open-ended above 72.
  for (int i = 0; i < 25; ++i) ranks.data.push_back({25 - i, 3 * i, 3 * i + 2, 5, "r" + std::to_string(25 - i)});
  struct Case {
    int stars, rank, shown;
  } cases[] = {{0, 25, 0}, {2, 25, 2}, {3, 24, 0}, {44, 11, 2}, {45, 10, 0}, {74, 1, 4}, {500, 1, 4}};
  // Below the top rank, the stars shown are those above the bracket's minimum: 44 lies in 42 to
  // 44, so it is rank 11 with 2 shown, and 45 opens rank 10 with 0. At the top, 74 and 500 both
  // show 4, not their distance from 72.
  for (const Case& c : cases) {
    EXPECT_EQ(ranks.GetRank(c.stars), c.rank) << c.stars;
    EXPECT_EQ(ranks.GetRankStars(c.stars), c.shown) << c.stars;
  }
  EXPECT_EQ(ranks.GetRankSprite(10), "r10");
  EXPECT_EQ(ranks.GetRankSprite(40), "");
  // Four stars fall between the brackets ending at 2 and starting at 5. The rank is then 0 and the
  // star count comes back unchanged.
  RankData gap;
  gap.data = {{2, 0, 2, 3, "a"}, {1, 5, 9, 3, "b"}};
  EXPECT_EQ(gap.GetRank(4), 0);
  EXPECT_EQ(gap.GetRankStars(4), 4);
}

}  // namespace
}  // namespace Brawler

namespace Brawler {
namespace {

TEST(AchievementContentTest, TheShippedDefinitionsAndQuestsPassTheirChecks) {
  engine::Engine engine;
  auto* go = engine::GameObject::Create("Global");
  go->SetActive(false);
  auto* data = go->AddComponent<AchievementListData>();
  // Emptying the path before activation leaves the explicit LoadDefinitions call below as the load
  // under test.
  data->asset.clear();
  go->SetActive(true);
  ASSERT_TRUE(data->LoadDefinitions(AchievementListData::AssetPath));
  // Indexes 0 to 26 make 27 achievements.
  EXPECT_EQ(data->achievements.size(), 27u);
  EXPECT_EQ(data->ranks.data.size(), 25u);
  for (const AchievementInfo& a : data->achievements) {
    EXPECT_FALSE(a.tier3Image().empty()) << a.index;
    EXPECT_NE(LocalizationLoader::GetString(a.locName), "") << a.index;
  }
  std::string error;
  const auto quests = DailyQuestList::ParseList(AchievementStatsStore::LoadQuestsSettings(), &error);
  // Stops the test when parsing fails, since the checks below dereference the result.
  ASSERT_TRUE(quests.has_value()) << error;
  for (DailyQuestType type : {DailyQuestType::viral, DailyQuestType::monetization, DailyQuestType::retention})
    EXPECT_GE(std::count_if(quests->begin(), quests->end(), [type](const DailyQuestInfo& q) { return q.type == type; }),
              2);
  // A quest's index must equal its position in the list, so inserting or reordering quests means
  // renumbering them.
  for (size_t i = 0; i < quests->size(); ++i) EXPECT_EQ((*quests)[i].index, static_cast<int>(i));
}

}  // namespace
}  // namespace Brawler
