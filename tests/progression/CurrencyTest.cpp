/*
 * Applies gains and spends to a saved profile through the coin and soul counters and checks the
 * balance, the text on screen and what is reported. One recorder object takes the quest,
 * achievement, analytics and bank calls, because the fixture points all four global links at it. A
 * change goes into a counter, which updates the profile and then shows up in the recorder, the
 * text or the plate effect. Frames are stepped by hand, so a running count can be read at a known
 * moment. The links must be set before a counter is used and cleared after each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "progression/AchievementStats.h"
#include "progression/CoinsHandler.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"

namespace Brawler {
namespace {

// What the counters report to the parts above them.
struct Reports : IDailyQuestStatistics, AchievementStats, IProgressionAnalytics, IMiniBank {
  // Sums by statistic. Reading a missing key with operator[] adds it with 0, so an empty() check
  // means something only if no test line has read the map since the last reset.
  std::map<ProgressionDailyStat, int> daily;
  int coinsGot = 0, shown = 0, banks = 0;
  std::vector<int> analyticsCoins, analyticsSouls;
  void AddStatistic(ProgressionDailyStat stat, int value) override { daily[stat] += value; }
  int GetStatistic(StatName) override { return 0; }
  void IncrementLocalStat(StatName stat, int amount, bool) override {
    if (stat == StatName::coinsGot) coinsGot += amount;
  }
  void ShowNewAchievements() override { ++shown; }
  void IncrementCoins(int coins) override { analyticsCoins.push_back(coins); }
  void IncrementSouls(int souls) override { analyticsSouls.push_back(souls); }
  void LogTutorialSteps(int) override {}
  void OpenBanner() override { ++banks; }
};

class CurrencyTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    // The links are raw global pointers into this fixture, which dies with its test; TearDown
    // clears them so that the next test can't reach a dead recorder.
    ProgressionLinks::dailyQuests = &reports;
    ProgressionLinks::analytics = &reports;
    ProgressionLinks::miniBank = &reports;
    AchievementStats::instance = &reports;
    profile = PlayerGlobalSettings::CreateInstance();
    auto* go = engine::GameObject::Create("Counters");
    coins = go->AddComponent<CoinsHandler>();
    souls = go->AddComponent<SoulsHandler>();
    text = engine::GameObject::Create("CoinsText")->AddComponent<engine::Text>();
    plate = engine::GameObject::Create("Plate")->AddComponent<engine::ParticleSystem>();
    coins->counterText = text;
    coins->plateEffect = plate;
    engine.Frame(frame);
    // Tests read isPlaying() as a sign that a change started the plate, so it has to be stopped
    // and empty beforehand.
    plate->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    // Half a second is 30 frames of 1/60, the base of the counts expected below.
    coins->animationTime = 0.5f;
  }
  void TearDown() override {
    ProgressionLinks::dailyQuests = nullptr;
    ProgressionLinks::analytics = nullptr;
    ProgressionLinks::miniBank = nullptr;
    AchievementStats::instance = nullptr;
  }
  // The balance the next start reads back.
  int SavedPoints() {
    // Dropping the instance and creating it again makes the value come from the saved file, not
    // from memory. The old profile pointer is dead afterwards, so it is replaced here.
    PlayerGlobalSettings::DestroyInstance();
    engine.Frame(frame);
    profile = PlayerGlobalSettings::CreateInstance();
    return profile->points;
  }

  static constexpr float frame = 1.0f / 60;
  Reports reports;
  PlayerGlobalSettings* profile = nullptr;
  CoinsHandler* coins = nullptr;
  SoulsHandler* souls = nullptr;
  engine::Text* text = nullptr;
  engine::ParticleSystem* plate = nullptr;
};

TEST_F(CurrencyTest, CoinChangesAreRefusedBelowZeroSavedAndCounted) {
  struct Case {
    const char* name;
    int balance, change, after;
    bool refused;
    int got, spent;
  };
  // The extremes guard the arithmetic: INT_MAX - 5 + 100 would overflow an int and must stop at
  // INT_MAX, while INT_MIN has no positive int counterpart, so a spend can't simply be negated.
  const std::vector<Case> cases = {
      {"a gain", 100, 50, 150, false, 50, 0},
      {"spending the whole balance", 100, -100, 0, false, 0, 100},
      {"a spend larger than the balance", 100, -101, 100, true, 0, 0},
      {"nothing", 100, 0, 100, false, 0, 0},
      {"a gain past the largest balance", INT_MAX - 5, 100, INT_MAX, false, 100, 0},
      {"the largest spend", 5, INT_MIN, 5, true, 0, 0},
  };
  for (const Case& c : cases) {
    for (bool animated : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (animated ? ", animated" : ", at once"));
      // Each case runs twice on the same recorder. Assigning an empty one keeps its address, so
      // the links stay valid.
      reports = {};
      profile->points = c.balance;
      // A refused change must still read back the starting balance, so that balance has to be on
      // disk first.
      profile->SaveToDefaultPath();
      if (animated)
        coins->AddCoinsAnimation(c.change, true, true);
      else
        coins->AddCoins(c.change, false, true, true);
      EXPECT_EQ(profile->points, c.after);
      EXPECT_EQ(SavedPoints(), c.after);
      EXPECT_EQ(reports.banks, c.refused ? 1 : 0);
      EXPECT_EQ(reports.coinsGot, c.got);
      EXPECT_EQ(reports.daily[ProgressionDailyStat::coinsGot], c.got);
      EXPECT_EQ(reports.daily[ProgressionDailyStat::spendCoins], c.spent);
      EXPECT_EQ(reports.shown, c.got > 0 ? 1 : 0);
      // Analytics gets the requested change, not the applied one: the capped gain reports 100
      // although only 5 fitted. A change of 0 is reported too; a refused one is not.
      EXPECT_EQ(reports.analyticsCoins, c.refused ? std::vector<int>{} : std::vector<int>{c.change});
    }
  }
}

TEST_F(CurrencyTest, TheCounterCountsInRealTimeFromTheOldBalance) {
  profile->points = 100;
  // One frame is 1/30 of the count: 100 + 100 / 30 = 103.3, shown as 103.
  coins->AddCoinsAnimation(100, false, false);
  EXPECT_EQ(text->text(), "103");  // the first value shows in the frame of the change
  engine::Time::SetTimeScale(0);   // a paused game still finishes the count
  engine.RunFrames(15, frame);
  // About half of the 30 frames have passed, so the text is near 150; the range leaves room for a
  // frame more or less.
  const int halfway = std::stoi(text->text());
  EXPECT_GT(halfway, 140);
  EXPECT_LT(halfway, 160);
  EXPECT_FALSE(plate->isPlaying());  // the plate waits for game time
  engine.RunFrames(20, frame);
  EXPECT_EQ(text->text(), "200");
  engine::Time::SetTimeScale(1);
  engine.RunFrames(10, frame);
  EXPECT_TRUE(plate->isPlaying());
}

TEST_F(CurrencyTest, AQuickSecondChangeCountsFromTheBalanceBeforeIt) {
  profile->points = 100;
  coins->AddCoinsAnimation(100, false, false);
  engine.Frame(frame);
  coins->AddCoinsAnimation(-50, false, false);
  // The balance was already 200 when the second count began: 200 - 50 / 30 = 198.3, shown as 198.
  // Continuing the first count would show a value little above 100.
  EXPECT_EQ(text->text(), "198");  // from 200, not from the first count
  engine.RunFrames(40, frame);
  EXPECT_EQ(text->text(), "150");
  EXPECT_FALSE(plate->isPlaying());  // the gain's plate was stopped with its routines
}

TEST_F(CurrencyTest, AnImmediateChangeShowsAtOnceAndPlaysThePlateWhenAsked) {
  profile->points = 100;
  coins->AddCoins(-30, true, false, false);
  EXPECT_EQ(text->text(), "70");
  EXPECT_TRUE(plate->isPlaying());  // also for a spend
}

TEST_F(CurrencyTest, SoulsRefuseBelowZeroAndOnlyTheAnimatedChangeOpensTheBank) {
  profile->souls = 10;
  souls->AddSoulsAnimation(-11, true);
  EXPECT_EQ(reports.banks, 1);
  souls->AddSouls(-11, true);
  EXPECT_EQ(reports.banks, 1);
  EXPECT_EQ(profile->souls, 10);
  EXPECT_TRUE(reports.analyticsSouls.empty());
  souls->AddSouls(5, true);
  // The balance is 15 here, so the sum is capped at INT_MAX, while analytics still gets the full
  // amount asked for.
  souls->AddSoulsAnimation(INT_MAX, true);
  EXPECT_EQ(profile->souls, INT_MAX);
  EXPECT_EQ(reports.analyticsSouls, (std::vector<int>{5, INT_MAX}));
  EXPECT_TRUE(reports.daily.empty());  // souls feed no quest

  profile->souls = 10;
  int paid = 0;
  // The callback stands for handing over the goods: it must not run when the price is one above
  // the balance, and must run once when the price equals it.
  souls->BuyForSouls(11, [&] { ++paid; });
  EXPECT_EQ(paid, 0);
  souls->BuyForSouls(10, [&] { ++paid; });
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(profile->souls, 0);
}

}  // namespace
}  // namespace Brawler
