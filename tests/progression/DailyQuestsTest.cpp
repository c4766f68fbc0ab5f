// The daily quests: the reset at 22 hours, the draw of the day by kind, the swap, counting guards,
// the two files byte for byte with their key order and date texts, and damaged files.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "rewards/DailyQuestData.h"
#include "rewards/DailyQuestList.h"

namespace Brawler {
namespace {

// Builds a quest in memory with one fixed text, whose number appears as locDesc 65 in the saved
// list. Prizes default to 10 coins and no souls.
DailyQuestInfo Quest(int index, DailyQuestType type, DailyStatName stat, int points, int coins = 10, int souls = 0) {
  DailyQuestInfo q;
  q.index = index;
  q.type = type;
  q.statName = stat;
  q.points = points;
  q.cPrize = coins;
  q.sPrize = souls;
  q.locDesc = LocalizationString::WinRounds;
  return q;
}

using T = DailyQuestType;
using S = DailyStatName;

// Runs the quest data against a list held by the fixture and a draw without chance. Both are
// reached through static hooks, so a test picks the day's quests by setting next and can state the
// exact result.
class DailyQuestsTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    profile = PlayerGlobalSettings::CreateInstance();
    // Statistics are counted at menu step 5 but ignored at 4, so without this line the counting
    // tests would see only zeros.
    profile->customMenu = 5;
    list = engine::GameObject::Create("Global")->AddComponent<DailyQuestList>();
    // The hook reads the list member on each call. It captures this, as the draw below does, so
    // both must be cleared before the fixture goes away.
    DailyQuestData::questList = [this]() -> const DailyQuestList* { return list; };
    data = DailyQuestData::Instance();
    // The remainder keeps the pick inside the candidates: with two of them, next = 0 takes the
    // first and next = 1 the second.
    DailyQuestData::draw = [this](int count) { return next % count; };
  }
  void TearDown() override {
    DailyQuestData::questList = nullptr;
    DailyQuestData::draw = nullptr;
  }
  void SetQuests(std::vector<DailyQuestInfo> quests) { list->SetList(std::move(quests)); }
  // Two quests of each kind, with indexes equal to their positions, so questList[2] is also quest
  // 2. The day's slots run viral, monetization, retention: the first picks give 2, 1, 0 and the
  // second picks 5, 4, 3.
  std::vector<DailyQuestInfo> Six() {
    return {Quest(0, T::retention, S::gamesPlayed, 3),
            Quest(1, T::monetization, S::watchAds, 2),
            Quest(2, T::viral, S::wins, 2),
            Quest(3, T::retention, S::levelPlayed, 2),
            Quest(4, T::monetization, S::coinsGot, 100),
            Quest(5, T::viral, S::useTaunt, 5)};
  }

  PlayerGlobalSettings* profile = nullptr;
  DailyQuestList* list = nullptr;
  DailyQuestData* data = nullptr;
  int next = 0;
};

TEST_F(DailyQuestsTest, TheDayResetsAt22HoursAndTheFirstHandInResetsAtOnce) {
  SetQuests(Six());
  const engine::DateTime start(2026, 3, 1, 8, 0, 0, engine::DateTimeKind::Local);
  data->SetThisLoadTime(start);  // a fresh install: the last reset is year 1
  EXPECT_EQ(data->lastResetTime, start);
  EXPECT_EQ(data->todaysQuests, (std::vector<int>{2, 1, 0}));  // viral, monetization, retention
  data->AddStatistic(S::wins, 2);
  // A used swap and a claimed quest are set up here, since the reset has to undo them along with
  // the statistics.
  data->changed1 = true;
  list->questList[2].SetClaimed();

  // One minute short of the limit: nothing may be cleared, and the reset time must not move, or
  // frequent loads would put the reset off again and again.
  data->SetThisLoadTime(start.AddHours(21).AddMinutes(59));
  EXPECT_EQ(data->StatisticValue(S::wins), 2);
  EXPECT_TRUE(data->changed1);
  EXPECT_EQ(data->lastResetTime, start);

  // Picks the second quest of each kind, so a new draw can be told from the old one.
  next = 1;
  // Exactly 22 hours is already enough; the limit is inclusive. The new reset time is the time
  // handed in.
  data->SetThisLoadTime(start.AddHours(22));
  EXPECT_EQ(data->lastResetTime, start.AddHours(22));
  EXPECT_EQ(data->StatisticValue(S::wins), 0);
  EXPECT_FALSE(data->changed1);
  EXPECT_FALSE(list->questList[2].IsClaimed());
  EXPECT_EQ(data->todaysQuests, (std::vector<int>{5, 4, 3}));
}

TEST_F(DailyQuestsTest, AClockSetBackMovesTheResetTimeAndLosesNothing) {
  SetQuests(Six());
  const engine::DateTime start(2026, 3, 1, 8, 0, 0, engine::DateTimeKind::Local);
  data->SetThisLoadTime(start);
  data->AddStatistic(S::wins, 1);
  const std::vector<int> today = data->todaysQuests;
  // The time handed in lies before the last reset. Had the reset time stayed where it was, the
  // next reset would be three days further off; moving it back keeps the wait at 22 hours.
  data->SetThisLoadTime(start.AddDays(-3));
  EXPECT_EQ(data->lastResetTime, start.AddDays(-3));
  EXPECT_EQ(data->StatisticValue(S::wins), 1);
  EXPECT_EQ(data->todaysQuests, today);
  // The day now counts from the earlier time.
  data->SetThisLoadTime(start.AddDays(-3).AddHours(22));
  EXPECT_EQ(data->StatisticValue(S::wins), 0);
}

TEST_F(DailyQuestsTest, AKindWithoutQuestsLeavesItsSlotEmptyAndAnEmptyListDrawsNothing) {
  data->SetTodayQuests();
  EXPECT_TRUE(data->todaysQuests.empty());
  EXPECT_TRUE(test::Exists(folder / "DailyQuests/dailyQuestData.json"));
  SetQuests({Quest(0, T::retention, S::gamesPlayed, 3), Quest(1, T::viral, S::wins, 2)});
  data->SetTodayQuests();
  // Slots keep their places: the missing monetization kind leaves -1 in the middle instead of
  // moving retention up. The swap refuses -1, so an empty slot can't be filled that way.
  EXPECT_EQ(data->todaysQuests, (std::vector<int>{1, -1, 0}));
  EXPECT_FALSE(data->CycleQuest(-1));
}

TEST_F(DailyQuestsTest, TheSwapDrawsAnotherQuestOfTheReplacedKindFoundByIndex) {
  // Indexes that are not positions: the kind is the replaced quest's, found by its index.
  SetQuests({Quest(10, T::viral, S::wins, 2), Quest(11, T::retention, S::gamesPlayed, 2),
             Quest(12, T::monetization, S::watchAds, 1), Quest(13, T::viral, S::useTaunt, 3),
             Quest(14, T::viral, S::flawless, 1), Quest(15, T::retention, S::killLowHp, 1)});
  data->SetTodayQuests();
  ASSERT_EQ(data->todaysQuests, (std::vector<int>{10, 12, 11}));
  // The draw stays at 0 throughout, so the current quest has to be left out of the candidates;
  // otherwise the first viral quest could be drawn in place of itself. Repeating the swap also
  // covers going back to a quest used earlier, and the other two slots must not move.
  for (int i = 0; i < 6; ++i) {
    const int before = data->todaysQuests[0];
    ASSERT_TRUE(data->CycleQuest(before));
    const int after = data->todaysQuests[0];
    EXPECT_NE(after, before);
    EXPECT_EQ(list->ByIndex(after)->type, T::viral);
    EXPECT_EQ(data->todaysQuests[1], 12);
    EXPECT_EQ(data->todaysQuests[2], 11);
  }
  // The only monetization quest has nothing to be swapped for: it stays.
  EXPECT_FALSE(data->CycleQuest(12));
  EXPECT_EQ(data->todaysQuests[1], 12);
  // An index that is in neither the list nor the day's slots is refused as well.
  EXPECT_FALSE(data->CycleQuest(99));
}

TEST_F(DailyQuestsTest, CountingGuardsAndSetsOfTexts) {
  profile->customMenu = 4;
  data->AddStatistic(S::wins, 1);
  data->AddStatistic(S::levelPlayed, std::string("3"));
  EXPECT_EQ(data->StatisticValue(S::wins), 0);
  EXPECT_EQ(data->StatisticValue(S::levelPlayed), 0);
  profile->customMenu = 5;
  // Text statistics work as sets: "3", "3" and "5" hold two different texts, so the value is 2,
  // not 3.
  data->AddStatistic(S::levelPlayed, std::string("3"));
  data->AddStatistic(S::levelPlayed, std::string("3"));
  data->AddStatistic(S::levelPlayed, std::string("5"));
  EXPECT_EQ(data->StatisticValue(S::levelPlayed), 2);
  data->AddStatistic(S::levelPlayed, 4);  // the wrong kind changes nothing
  data->AddStatistic(S::wins, std::string("x"));
  EXPECT_EQ(data->StatisticValue(S::levelPlayed), 2);
  EXPECT_EQ(data->StatisticValue(S::wins), 0);
  // Menu step 5 still holds here. The value is written directly, without going through the adding
  // path.
  data->SetStatistic(S::wins, 7);
  EXPECT_EQ(data->StatisticValue(S::wins), 7);
  data->ClearListStatistic(S::levelPlayed);
  EXPECT_EQ(data->StatisticValue(S::levelPlayed), 0);
}

TEST_F(DailyQuestsTest, AchievedClaimedAndShownStates) {
  SetQuests(Six());
  data->SetTodayQuests();  // 2, 1, 0
  // The reference points into the list's own vector, so SetShown below changes the stored quest.
  // Replacing or growing the list would leave it dangling.
  DailyQuestInfo& wins = list->questList[2];
  EXPECT_FALSE(wins.Achieved());
  data->AddStatistic(S::wins, 2);
  EXPECT_TRUE(wins.Achieved());
  EXPECT_TRUE(list->GetIfAchieved(2));
  // An index without a quest counts as not achieved instead of failing.
  EXPECT_FALSE(list->GetIfAchieved(42));
  list->CheckQuests();
  ASSERT_EQ(list->achievedQuests.size(), 1u);
  EXPECT_EQ(list->achievedQuests[0].index, 2);
  wins.SetShown();
  // The check rebuilds its result each time: the quest is still achieved, but being shown takes it
  // off the list of offers.
  list->CheckQuests();
  EXPECT_TRUE(list->achievedQuests.empty());
  // A quest of another day is not offered even when achieved.
  data->AddStatistic(S::useTaunt, 5);
  list->CheckQuests();
  EXPECT_TRUE(list->achievedQuests.empty());
}

TEST_F(DailyQuestsTest, BothFilesRoundTripByteForByteWithTheirKeyOrderAndDates) {
  SetQuests(Six());
  ASSERT_TRUE(list->SaveToDefaultPath());
  // A tick is 100 nanoseconds, so 123 ms are 1,230,000 ticks; with 4,005 more the fraction becomes
  // .1234005, using all seven digits. A load that kept only milliseconds would fail the byte
  // comparison at the end.
  data->SetThisLoadTime(engine::DateTime(2026, 3, 1, 8, 0, 0, 123, engine::DateTimeKind::Local).AddTicks(4005));
  data->AddStatistic(S::levelPlayed, std::string("7"));
  data->AddStatistic(S::wins, 3);
  const std::string quests = test::ReadBytes(folder / "DailyQuests/dailyQuestData.json");
  const std::string questList = test::ReadBytes(folder / "DailyQuests/dailyQuestList.json");

  // The ordered type keeps keys as they stand in the file; the plain json type would sort them and
  // hide a changed order.
  const auto json = nlohmann::ordered_json::parse(quests);
  std::vector<std::string> keys;
  for (const auto& [k, v] : json.items()) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"statusList", "todaysQuests", "changed0", "changed1", "changed2", "thisLoadTime",
                                      "lastResetTime", "statisticList", "name", "hideFlags", "ThisLoadTime"}));
  // Value is derived when saving: for a text statistic it is the number of texts, here 1 while
  // intValue stays 0, and for a number statistic it is the number itself.
  EXPECT_EQ(json["statisticList"][3].dump(), R"({"statName":3,"intValue":0,"listValue":["7"],"Value":1})");
  EXPECT_EQ(json["statisticList"][0]["Value"], 3);
  const std::string stamp = json["thisLoadTime"];
  // Date, time and seven fraction digits take 27 characters. The offset, such as +01:00, adds six
  // to make 33; only its sign and length are checked, because it depends on the time zone of the
  // machine.
  EXPECT_EQ(stamp.substr(0, 27), "2026-03-01T08:00:00.1234005");
  EXPECT_TRUE(stamp.size() == 33 && (stamp[27] == '+' || stamp[27] == '-')) << stamp;
  EXPECT_EQ(json["ThisLoadTime"], stamp);
  const auto listJson = nlohmann::ordered_json::parse(questList);
  EXPECT_EQ(listJson[0].dump(), R"({"locDesc":65,"type":0,"index":0,"statName":1,"points":3,"cPrize":10,"sPrize":0})");
  EXPECT_EQ(questList.substr(0, 8), "[\n    {\n");  // indented by four

  // A new run loads both and writes the same bytes.
  DailyQuestData::DestroyInstance();
  engine.Frame(0.02f);
  // Emptied so that the quests compared below can come only from the file.
  list->questList.clear();
  ASSERT_EQ(list->LoadFromDefaultPath().status, LoadStatus::Loaded);
  // Creating the instance loads its file, so the result is read from LastLoad rather than from a
  // call made here.
  data = DailyQuestData::Instance();
  ASSERT_EQ(data->LastLoad().status, LoadStatus::Loaded);
  ASSERT_TRUE(list->SaveToDefaultPath());
  ASSERT_TRUE(data->SaveToDefaultPath());
  EXPECT_EQ(test::ReadBytes(folder / "DailyQuests/dailyQuestData.json"), quests);
  EXPECT_EQ(test::ReadBytes(folder / "DailyQuests/dailyQuestList.json"), questList);
}

TEST_F(DailyQuestsTest, ANewFileWritesTheDefaultDateWithoutFractionOrOffset) {
  // No test line has saved anything yet: the file comes from creating the data in SetUp, and so
  // holds pure defaults.
  const auto json = nlohmann::ordered_json::parse(test::ReadBytes(folder / "DailyQuests/dailyQuestData.json"));
  EXPECT_EQ(json["lastResetTime"], "0001-01-01T00:00:00");
  EXPECT_EQ(json["ThisLoadTime"], "0001-01-01T00:00:00");
  // Statistics that were not counted are written too, so the file has one entry for each of the
  // 35.
  EXPECT_EQ(json["statisticList"].size(), 35u);
}

TEST_F(DailyQuestsTest, DamagedFilesAreLoggedSetAsideAndGiveDefaults) {
  SetQuests(Six());
  data->SetTodayQuests();
  ASSERT_TRUE(list->SaveToDefaultPath());
  const std::string good = test::ReadBytes(folder / "DailyQuests/dailyQuestData.json");
  // The same text is written to both files, so each one has to be unreadable as an object of quest
  // data and also as a list of quests. The last two are valid JSON, which shows that parsing alone
  // is not enough.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"garbled", "\x7f\x01 garbage {"},
      {"wrong shape", "[1, 2, 3]"},
      {"wrong member types", R"({"statusList": 5, "todaysQuests": [0, 1, 2]})"},
  };
  for (const Case& c : cases) {
    DailyQuestData::DestroyInstance();
    engine.Frame(0.02f);
    // Clears the copy set aside by the previous case, which could otherwise be taken for this
    // one's.
    std::filesystem::remove_all(folder / "DailyQuests");
    // The files must be in place before Instance(), because that call does the loading.
    test::WriteBytes(folder / "DailyQuests/dailyQuestData.json", c.text);
    test::WriteBytes(folder / "DailyQuests/dailyQuestList.json", c.text);
    data = DailyQuestData::Instance();
    EXPECT_EQ(data->LastLoad().status, LoadStatus::Unreadable) << c.what;
    EXPECT_TRUE(data->todaysQuests.empty()) << c.what;
    EXPECT_EQ(data->statisticList.size(), 35u) << c.what;
    // The damaged bytes are kept unchanged under a second name, so falling back to defaults
    // doesn't destroy what the player had.
    EXPECT_EQ(test::ReadBytes(folder / "DailyQuests/dailyQuestData.json.unreadable"), c.text) << c.what;
    EXPECT_EQ(list->LoadFromDefaultPath().status, LoadStatus::Unreadable) << c.what;
    EXPECT_EQ(list->questList.size(), 6u) << c.what;  // the quests stay as they were
    EXPECT_EQ(test::ReadBytes(folder / "DailyQuests/dailyQuestList.json.unreadable"), c.text) << c.what;
  }
}

TEST_F(DailyQuestsTest, UnknownKeysStatisticsKindsAndRepeatedIndexesAreLeftOut) {
  // A bad entry is dropped alone, without failing the list. The first stays despite its extra key;
  // kind 7, statistic 99 and a goal of 0 points each rule one out; the fifth repeats index 0, and
  // the earlier one wins. The last is complete without its prizes, which leaves indexes 0 and 5.
  const auto parsed = DailyQuestList::ParseList(
      R"([{"locDesc":65,"type":0,"index":0,"statName":1,"points":3,"cPrize":5,"sPrize":0,"extra":true},
          {"locDesc":65,"type":7,"index":1,"statName":1,"points":3},
          {"locDesc":65,"type":1,"index":2,"statName":99,"points":3},
          {"locDesc":65,"type":1,"index":3,"statName":5,"points":0},
          {"locDesc":65,"type":2,"index":0,"statName":0,"points":1},
          {"locDesc":65,"type":2,"index":5,"statName":0,"points":1}])",
      nullptr);
  ASSERT_TRUE(parsed.has_value());
  ASSERT_EQ(parsed->size(), 2u);
  EXPECT_EQ((*parsed)[0].index, 0);
  EXPECT_EQ((*parsed)[1].index, 5);
  std::string error;
  // Here the outermost value is an object, not an array, so there is no list at all: the result is
  // empty and the reason goes into the error text.
  EXPECT_FALSE(DailyQuestList::ParseList(R"({"index": 1})", &error).has_value());
  EXPECT_FALSE(error.empty());

  test::WriteBytes(folder / "DailyQuests/dailyQuestData.json",
                   R"({"statusList":[{"questIndex":77,"claimed":true,"what":1}],"todaysQuests":[77,1,2],
                       "statisticList":[{"statName":90,"intValue":4,"listValue":[]}],"future":{"a":1}})");
  DailyQuestData::DestroyInstance();
  engine.Frame(0.02f);
  data = DailyQuestData::Instance();
  EXPECT_EQ(data->LastLoad().status, LoadStatus::Loaded);
  // Statistic 90 is unknown and dropped, and the ones absent from the file are filled in, so the
  // full set of 35 is there after loading.
  EXPECT_EQ(data->statisticList.size(), 35u);
  // Quest 77 is in no list, yet it stays among the day's quests: loading doesn't compare indexes
  // with the list.
  EXPECT_EQ(data->todaysQuests, (std::vector<int>{77, 1, 2}));
}

}  // namespace
}  // namespace Brawler
