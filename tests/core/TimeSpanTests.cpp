/*
 * Checks a tick-based duration type in both directions between ticks and text, then its rounding
 * factories, its signed parts and its overflow checks. Expected values are built from the type's
 * own tick constants, while a few raw numbers pin the scale: 1.5 seconds must be 15'000'000 ticks.
 * The parameterised cases hold text that writes and reads back identically; looser text and
 * refused text have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "platform/core/TimeSpan.h"

namespace engine {
// Stands in the type's own namespace because gtest finds PrintTo by argument-dependent lookup. The
// raw ticks follow the text so that a failure shows the exact stored value.
void PrintTo(const TimeSpan& value, std::ostream* out) { *out << value.ToString() << " (" << value.Ticks() << ")"; }
}  // namespace engine

namespace {

using engine::TimeSpan;

constexpr int64_t Ms = TimeSpan::TicksPerMillisecond;
constexpr int64_t Second = TimeSpan::TicksPerSecond;
constexpr int64_t Minute = TimeSpan::TicksPerMinute;
constexpr int64_t Hour = TimeSpan::TicksPerHour;
constexpr int64_t Day = TimeSpan::TicksPerDay;

struct TextCase {
  int64_t ticks;
  const char* text;
};

// Without this overload gtest would print the struct's raw bytes as the name of a failing case.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.text; }

class ConstantText : public testing::TestWithParam<TextCase> {};

TEST_P(ConstantText, WritesAndReadsBack) {
  const TextCase& c = GetParam();
  EXPECT_EQ(TimeSpan(c.ticks).ToString(), c.text);
  EXPECT_EQ(TimeSpan::Parse(c.text).Ticks(), c.ticks);
}

// The fraction is left out when zero and otherwise has seven digits, so -Ms ends in .0010000. The
// last two cases are the ends of the 64-bit range: the negative end is one tick larger in size, so
// parsing it as a positive number and then negating would overflow.
INSTANTIATE_TEST_SUITE_P(
    TimeSpan, ConstantText,
    testing::Values(TextCase{0, "00:00:00"}, TextCase{1, "00:00:00.0000001"}, TextCase{-Ms, "-00:00:00.0010000"},
                    TextCase{90 * Second, "00:01:30"}, TextCase{23 * Hour + 59 * Minute + 59 * Second, "23:59:59"},
                    TextCase{Day + 2 * Hour + 3 * Minute + 4 * Second + 5 * Ms, "1.02:03:04.0050000"},
                    TextCase{-(Day + 2 * Hour + 3 * Minute + 4 * Second + 5 * Ms), "-1.02:03:04.0050000"},
                    TextCase{INT64_MAX, "10675199.02:48:05.4775807"},
                    TextCase{INT64_MIN, "-10675199.02:48:05.4775808"}));

TEST(TimeSpan, ParseAcceptsShortFields) {
  EXPECT_EQ(TimeSpan::Parse("1:2:3").Ticks(), Hour + 2 * Minute + 3 * Second);
  // Fraction digits count from the decimal point: .5 is five tenths of a second, or 5'000'000
  // ticks, not 5 ticks.
  EXPECT_EQ(TimeSpan::Parse("00:00:00.5").Ticks(), Second / 2);
  EXPECT_EQ(TimeSpan::Parse("-0:00:01").Ticks(), -Second);
  EXPECT_EQ(TimeSpan::Parse("3.4:05:06").Ticks(), 3 * Day + 4 * Hour + 5 * Minute + 6 * Second);
}

TEST(TimeSpan, BadTextIsRejected) {
  // Covers missing or extra fields, hours above 23, minutes or seconds above 59, stray signs and
  // spaces, an empty or eight-digit fraction, and values one tick beyond either end of the range.
  const char* bad[] = {"",
                       "1",
                       "1:2",
                       "abc",
                       "24:00:00",
                       "00:60:00",
                       "00:00:60",
                       "1.24:00:00",
                       "123:00:00",
                       "1.:00:00",
                       "--1:00:00",
                       " 1:02:03",
                       "1:02:03 ",
                       "00:00:00.",
                       "00:00:00.12345678",
                       "+1:00:00",
                       "1:00:00:00",
                       "10675199.02:48:05.4775808",
                       "-10675199.02:48:05.4775809",
                       "999999999.00:00:00"};
  for (const char* text : bad) {
    // The 42 is a marker: a failed TryParse must leave the caller's value as it was.
    TimeSpan result(42);
    EXPECT_FALSE(TimeSpan::TryParse(text, result)) << text;
    EXPECT_EQ(result, TimeSpan(42)) << text;
    EXPECT_THROW(TimeSpan::Parse(text), std::invalid_argument) << text;
  }
}

TEST(TimeSpan, FactoriesRoundToTheMillisecond) {
  struct Case {
    TimeSpan actual;
    int64_t ticks;
  };
  // Apart from FromTicks, inputs are rounded to whole milliseconds: 0.00001 seconds is 0.01 ms and
  // becomes 0, while a third of a day lands on exactly 8 hours despite the inexact double.
  const Case cases[] = {
      {TimeSpan::FromTicks(7), 7},
      {TimeSpan::FromMilliseconds(0.4), 0},
      {TimeSpan::FromMilliseconds(0.6), Ms},
      {TimeSpan::FromMilliseconds(-0.6), -Ms},
      {TimeSpan::FromSeconds(1.5), 15'000'000},
      {TimeSpan::FromSeconds(0.00001), 0},
      {TimeSpan::FromMinutes(0.5), 30 * Second},
      {TimeSpan::FromHours(-1.25), -75 * Minute},
      {TimeSpan::FromDays(1), Day},
      {TimeSpan::FromDays(1.0 / 3), 8 * Hour},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual.Ticks(), c.ticks);
  // NaN is a bad argument, but infinity and sizes beyond the range (about 10.7 million days) count
  // as overflow.
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
  EXPECT_THROW(TimeSpan::FromDays(1e10), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromMilliseconds(-INFINITY), std::overflow_error);
}

TEST(TimeSpan, ComponentsAndTotals) {
  // Every part of a negative span carries the sign, so the parts add up to the span again.
  const TimeSpan span(-(Day + 2 * Hour + 3 * Minute + 4 * Second + 5 * Ms));
  EXPECT_EQ(span.Days(), -1);
  EXPECT_EQ(span.Hours(), -2);
  EXPECT_EQ(span.Minutes(), -3);
  EXPECT_EQ(span.Seconds(), -4);
  EXPECT_EQ(span.Milliseconds(), -5);
  const TimeSpan dayAndAHalf(36 * Hour);
  EXPECT_DOUBLE_EQ(dayAndAHalf.TotalDays(), 1.5);
  EXPECT_DOUBLE_EQ(dayAndAHalf.TotalHours(), 36);
  EXPECT_DOUBLE_EQ(dayAndAHalf.TotalMinutes(), 36 * 60);
  EXPECT_DOUBLE_EQ(dayAndAHalf.TotalSeconds(), 36 * 3600);
  EXPECT_DOUBLE_EQ(TimeSpan(15).TotalMilliseconds(), 0.0015);
}

TEST(TimeSpan, ArithmeticChecksOverflow) {
  const TimeSpan a = TimeSpan::FromSeconds(90);
  const TimeSpan b = TimeSpan::FromSeconds(30);
  EXPECT_EQ(a + b, TimeSpan::FromMinutes(2));
  EXPECT_EQ(b - a, TimeSpan::FromMinutes(-1));
  EXPECT_EQ(-a, TimeSpan::FromSeconds(-90));
  EXPECT_EQ((b - a).Duration(), TimeSpan::FromMinutes(1));
  TimeSpan sum = a;
  sum += b;
  sum -= TimeSpan::FromSeconds(20);
  EXPECT_EQ(sum, TimeSpan::FromSeconds(100));
  EXPECT_LT(b, a);
  EXPECT_GT(TimeSpan::Zero, -b);
  EXPECT_EQ(TimeSpan(), TimeSpan::Zero);
  EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), std::overflow_error);
  // The minimum has no positive counterpart in 64 bits, so both negation and Duration must throw
  // instead of wrapping.
  EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue.Duration(), std::overflow_error);
  EXPECT_EQ(TimeSpan::MaxValue + TimeSpan::MinValue, TimeSpan(-1));
}

}  // namespace
