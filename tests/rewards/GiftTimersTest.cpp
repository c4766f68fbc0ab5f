// The timed gifts' clock: when a stored reward is due (single precision at the boundary, a clock set
// back), the countdown's text and its one end, the free-spin waits by index, and both timer files
// written byte for byte and read back, a damaged one set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "FoundationTest.h"
#include "foundation/PathManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimeSpan.h"
#include "platform/ui/Text.h"
#include "rewards/GiftRecords.h"
#include "rewards/RewardTimer.h"

namespace Brawler {
namespace {

constexpr std::int64_t kMs = engine::TimeSpan::TicksPerMillisecond;
constexpr std::uint64_t kStored = 638'000'000'000'000'000ull;  // a day in 2022

// The time left is worked out in single precision, and the reward is due when it falls below one
// second. Above 67 108 864 neighbouring floats are 8 apart, so a day's wait in milliseconds comes
// due in steps: 86 399 001 rounds down to 86 399 000, while 86 399 008 is held exactly and leaves
// 0.992 s.
TEST(RewardReadinessTest, DueWhenLessThanOneSecondIsLeftInSinglePrecision) {
  struct Case {
    std::int64_t elapsedMs;
    float wait;
    RewardTimeType type;
    bool due;
  } cases[] = {
      {59'000, 1, RewardTimeType::InMinutes, false},  // exactly one second left
      {59'001, 1, RewardTimeType::InMinutes, true},
      {0, 0, RewardTimeType::InMinutes, true},  // no wait
      {86'399'000, 24, RewardTimeType::InHours, false},
      // 86 399 001 ms is 86 399 000 in single precision: still one second left.
      {86'399'001, 24, RewardTimeType::InHours, false},
      {86'399'008, 24, RewardTimeType::InHours, true},
      {-1, 24, RewardTimeType::InHours, true},  // a clock set back: the unsigned difference is huge
  };
  RewardReadiness readiness;
  for (const Case& c : cases) {
    int calls = 0;
    // The stored time is cast to signed before the sum so that a negative elapsed time gives a
    // moment before it.
    const std::int64_t now = static_cast<std::int64_t>(kStored) + c.elapsedMs * kMs;
    EXPECT_EQ(readiness.isReady(now, kStored, c.wait, c.type, [&] { ++calls; }), c.due) << c.elapsedMs;
    // The action runs once, inside the isReady call, when the reward is due, and not at all
    // otherwise.
    EXPECT_EQ(calls, c.due ? 1 : 0) << c.elapsedMs;
  }
}

// isReady alone treats a clock set back as due, as the -1 case above shows, so the stored time has
// to be mended before it is asked. The mending changes its argument in place and returns true only
// when now is earlier than the stored time; an equal or later clock leaves it as it was.
TEST(RewardReadinessTest, AClockSetBackBeforeTheStoredTimeMovesItToNow) {
  std::uint64_t stored = kStored;
  EXPECT_FALSE(RewardReadiness::MendClockSetBack(stored, static_cast<std::int64_t>(kStored)));
  EXPECT_FALSE(RewardReadiness::MendClockSetBack(stored, static_cast<std::int64_t>(kStored) + 5));
  EXPECT_EQ(stored, kStored);
  EXPECT_TRUE(RewardReadiness::MendClockSetBack(stored, static_cast<std::int64_t>(kStored) - 5));
  EXPECT_EQ(stored, kStored - 5);
  // Then the wait starts again in full: nothing comes due.
  EXPECT_FALSE(RewardReadiness().isReady(static_cast<std::int64_t>(stored), stored, 5, RewardTimeType::InMinutes));
}

TEST(RewardTimerTest, FormatsHoursMinutesAndSeconds) {
  // Fractions are cut off, not rounded: 59.99 stays at 59 seconds. Hours do not wrap at a day, so
  // 360 000 s reads 100 hours, and a negative time reads as zero.
  const std::pair<float, const char*> cases[] = {{9.6f, "00:00:09"},    {0, "00:00:00"},    {59.99f, "00:00:59"},
                                                 {3599.5f, "00:59:59"}, {3600, "01:00:00"}, {86399, "23:59:59"},
                                                 {360000, "100:00:00"}, {-0.5f, "00:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(RewardTimer::Format(seconds), text) << seconds;
}

class RewardTimerRunTest : public test::FoundationTest {
 protected:
  // An empty component whose only job is to own the countdown's coroutine.
  struct Host : engine::Component {};
  // Advances the engine in frames of 0.1 s. The small tolerance stops rounding in the summed t
  // from adding one frame too many in the short runs.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) engine.Frame(0.1f);
  }
};

TEST_F(RewardTimerRunTest, CountsDownFromOneSecondBelowAndEndsOnce) {
  auto* object = engine::GameObject::Create("Host");
  Host* host = object->AddComponent<Host>();
  engine::Text* text = object->AddComponent<engine::Text>();
  int ends = 0;
  // 10.4 s left of a one-minute wait.
  const std::int64_t now = static_cast<std::int64_t>(kStored) + 49'600 * kMs;
  // The timer object is a temporary that is gone after this statement, so the countdown has to
  // live on the host and not in the timer.
  RewardTimer().StartTimer(host, now, kStored, 1, RewardTimeType::InMinutes, text, [&] { ++ends; });
  engine.Frame(0.01f);
  // With 10.4 s left the text starts a second lower, at 9.4, which is cut to 9.
  EXPECT_EQ(text->text(), "00:00:09");
  Run(5);
  EXPECT_EQ(text->text(), "00:00:04");
  Run(4.8f);
  // About 9.81 s have been played and the end action has not run; the next half second takes the
  // countdown past its end.
  EXPECT_EQ(ends, 0);
  Run(0.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(text->text(), "00:00:00");
  // Further frames must not run the end action a second time.
  Run(3);
  EXPECT_EQ(ends, 1);
}

TEST_F(RewardTimerRunTest, AWaitAlreadyOverEndsWithoutTheEndActionAndStopsWithItsOwner) {
  auto* object = engine::GameObject::Create("Host");
  Host* host = object->AddComponent<Host>();
  int ends = 0;
  // Two minutes have passed of a one-minute wait, so there is nothing to count and the end action
  // is not called. The text may be null, in which case the timer just runs without showing
  // anything.
  RewardTimer().StartTimer(host, static_cast<std::int64_t>(kStored) + 120'000 * kMs, kStored, 1,
                           RewardTimeType::InMinutes, nullptr, [&] { ++ends; });
  Run(2);
  EXPECT_EQ(ends, 0);
  RewardTimer().StartTimer(host, static_cast<std::int64_t>(kStored), kStored, 1, RewardTimeType::InMinutes, nullptr,
                           [&] { ++ends; });
  Run(2);
  // Stopping the host's coroutines cancels the second countdown 2 s into its 60. The 70 s that
  // follow would otherwise have reached the end.
  host->StopAllCoroutines();
  Run(70);
  EXPECT_EQ(ends, 0);
}

TEST(RouletteTimesTest, AWaitIndexOutsideTheListIsClampedAndAnEmptyListWaitsNothing) {
  GiftsTransitions::RouletteTimes times;
  // Asked before the list is filled: an empty list gives a wait of 0 and no out-of-range read.
  EXPECT_EQ(times.MinutesAt(0), 0);
  times.rouletteTimes = {GiftsTransitions::RouletteTime(0), GiftsTransitions::RouletteTime(5),
                         GiftsTransitions::RouletteTime(30.2f)};
  // An index below the list takes the first wait, and one above it takes the last, so index 7 of
  // three gives 30.2.
  EXPECT_EQ(times.MinutesAt(-3), 0);
  EXPECT_EQ(times.MinutesAt(1), 5);
  EXPECT_FLOAT_EQ(times.MinutesAt(7), 30.2f);
}

class GiftFilesTest : public test::FoundationTest {};

TEST_F(GiftFilesTest, BothTimerFilesAreWrittenByteForByteAndReadBack) {
  GiftsTransitions::RoulletteTimeAsset spin;
  spin.nextID = 3;
  spin.currentUsedTimeID = 2;
  // The largest unsigned value shows that the time is written and read as an unsigned 64-bit
  // integer; passing through a signed type or a double would change it.
  spin.lastGiftTime = std::numeric_limits<std::uint64_t>::max();
  GiftsTransitions::SaveGiftScript(spin);
  const std::string spinFile = folder / "Save/RouletteTimeAsset/LastRoulleteGiftAsset.json";
  const std::string spinText = test::ReadBytes(spinFile);
  // The text fixes the field order, the four-space indent and the lack of a newline at the end.
  EXPECT_EQ(spinText,
            "{\n    \"nextID\": 3,\n    \"currentUsedTimeID\": 2,\n    \"lastGiftTime\": 18446744073709551615\n}");
  const GiftsTransitions::RoulletteTimeAsset spinBack = GiftsTransitions::LoadGiftScript();
  EXPECT_EQ(spinBack.nextID, 3);
  EXPECT_EQ(spinBack.currentUsedTimeID, 2);
  EXPECT_EQ(spinBack.lastGiftTime, spin.lastGiftTime);

  DailyReward::DailyGiftSave daily;
  daily.nextGiftID = 6;
  daily.lastGiftTime = 9'223'372'036'854'775'809ull;  // above the signed range
  // Saving hands back a copy of the record it was given.
  const DailyReward::DailyGiftSave copy = DailyReward::SaveAndLoad::SaveGiftScript(daily);
  EXPECT_EQ(copy.lastGiftTime, daily.lastGiftTime);
  const std::string dailyFile = folder / "Save/DailyGift/LastDailyRewardGiftAsset.json";
  EXPECT_EQ(test::ReadBytes(dailyFile), "{\n    \"nextGiftID\": 6,\n    \"lastGiftTime\": 9223372036854775809\n}");
  const DailyReward::DailyGiftSave dailyBack = DailyReward::SaveAndLoad::LoadGiftScript(daily);
  EXPECT_EQ(dailyBack.nextGiftID, 6);
  EXPECT_EQ(dailyBack.lastGiftTime, daily.lastGiftTime);
  // Saving what was loaded must give the same bytes again, so a load and save cycle does not alter
  // the file.
  DailyReward::SaveAndLoad::SaveGiftScript(dailyBack);
  EXPECT_EQ(test::ReadBytes(dailyFile), "{\n    \"nextGiftID\": 6,\n    \"lastGiftTime\": 9223372036854775809\n}");
}

TEST_F(GiftFilesTest, ADamagedTimerFileIsKeptAsideAndTheTimerStartsFromZero) {
  const std::string file = folder / "Save/DailyGift/LastDailyRewardGiftAsset.json";
  // The text breaks off before the second value. The first one, 4, is readable but must not
  // survive: the record is rejected as a whole.
  test::WriteBytes(file, "{\"nextGiftID\": 4, \"lastGiftTime\": ");
  const DailyReward::DailyGiftSave back = DailyReward::SaveAndLoad::LoadGiftScript(DailyReward::DailyGiftSave{});
  EXPECT_EQ(back.nextGiftID, 0);
  EXPECT_EQ(back.lastGiftTime, 0u);
  bool keptAside = false;
  // The kept copy has the file's name, a dot and a suffix. The dot in the prefix keeps the
  // original file itself from matching.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "Save/DailyGift"))
    keptAside |= entry.path().filename().string().rfind("LastDailyRewardGiftAsset.json.", 0) == 0;
  EXPECT_TRUE(keptAside);
}

}  // namespace
}  // namespace Brawler
