/*
 * Checks the engine's DateTime, a count of 100 ns ticks from 0001-01-01T00:00:00 with a kind
 * beside it, against values written out by hand. Known moments go through the constructor, the
 * ticks and the text in both directions, so an error in writing can't be hidden by the same error
 * in reading. Equality looks at ticks alone, so tests that care about the kind compare it
 * separately. Conversions answer by the time zone of the process, so the tests with fixed local
 * results set a ScopedTimeZone first. The rest covers the calendar, the arithmetic, the ends of
 * the range and refused text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "ScopedTimeZone.h"
#include "platform/core/DateTime.h"

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in DateTime's own
// namespace. The ticks are printed beside the text because they are what == compares: 12:00 as Utc
// and 12:00 as Local differ in text and are still equal.
void PrintTo(const DateTime& value, std::ostream* out) { *out << value.ToString() << " (" << value.Ticks() << ")"; }
}  // namespace engine

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

constexpr DateTimeKind Utc = DateTimeKind::Utc;
constexpr DateTimeKind Local = DateTimeKind::Local;
constexpr DateTimeKind Unspecified = DateTimeKind::Unspecified;

// One moment written three ways. The ticks are literals rather than something DateTime computed,
// so they check the constructor and the reader independently.
struct KnownDate {
  int year, month, day, hour, minute, second, millisecond;
  int64_t ticks;
  DayOfWeek dayOfWeek;
  int dayOfYear;
  const char* text;
};

// Without this GoogleTest would print the raw bytes of the struct as the parameter of a failed
// case.
void PrintTo(const KnownDate& c, std::ostream* out) { *out << c.text; }

class KnownDates : public testing::TestWithParam<KnownDate> {};

// The parts are read back from a value made from the ticks, not from the one made from the parts,
// so both directions of the calendar calculation are covered.
TEST_P(KnownDates, TicksPartsAndText) {
  const KnownDate& c = GetParam();
  const DateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
  EXPECT_EQ(value.Ticks(), c.ticks);
  const DateTime fromTicks(c.ticks);
  EXPECT_EQ(fromTicks.Year(), c.year);
  EXPECT_EQ(fromTicks.Month(), c.month);
  EXPECT_EQ(fromTicks.Day(), c.day);
  EXPECT_EQ(fromTicks.Hour(), c.hour);
  EXPECT_EQ(fromTicks.Minute(), c.minute);
  EXPECT_EQ(fromTicks.Second(), c.second);
  EXPECT_EQ(fromTicks.Millisecond(), c.millisecond);
  EXPECT_EQ(fromTicks.DayOfWeek(), c.dayOfWeek);
  EXPECT_EQ(fromTicks.DayOfYear(), c.dayOfYear);
  // Date and TimeOfDay split the ticks without loss: the midnight plus the time since then gives
  // the whole value again.
  EXPECT_EQ(fromTicks.Date().Ticks() + fromTicks.TimeOfDay().Ticks(), c.ticks);
  EXPECT_EQ(fromTicks.Date(), DateTime(c.year, c.month, c.day));
  EXPECT_EQ(value.ToString(), c.text);
  EXPECT_EQ(DateTime::Parse(c.text).Ticks(), c.ticks);
}

// 1900 is no leap year, so March 1 is day 31 + 28 + 1 = 60, the same number that February 29 has
// in 2000. Its ticks are 693654 days of 864,000,000,000 ticks plus 23415.25 seconds of 10,000,000
// ticks. The first row is tick 0, and 2024-12-31 is day 366 of a leap year.
INSTANTIATE_TEST_SUITE_P(
    DateTime, KnownDates,
    testing::Values(
        KnownDate{1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1, "0001-01-01T00:00:00"},
        KnownDate{1900, 3, 1, 6, 30, 15, 250, 599317290152500000, DayOfWeek::Thursday, 60, "1900-03-01T06:30:15.25"},
        KnownDate{1970, 1, 1, 0, 0, 0, 0, 621355968000000000, DayOfWeek::Thursday, 1, "1970-01-01T00:00:00"},
        KnownDate{2000, 1, 1, 0, 0, 0, 0, 630822816000000000, DayOfWeek::Saturday, 1, "2000-01-01T00:00:00"},
        KnownDate{2000, 2, 29, 0, 0, 0, 0, 630873792000000000, DayOfWeek::Tuesday, 60, "2000-02-29T00:00:00"},
        KnownDate{2024, 12, 31, 23, 59, 59, 999, 638712863999990000, DayOfWeek::Tuesday, 366,
                  "2024-12-31T23:59:59.999"},
        KnownDate{9999, 12, 31, 0, 0, 0, 0, 3155378112000000000, DayOfWeek::Friday, 365, "9999-12-31T00:00:00"}));

// A second has 10,000,000 ticks, so one tick is the seventh digit after the point. 1,230,000 ticks
// are .1230000, written as .123; a whole second has no point at all.
TEST(DateTime, FractionKeepsSevenDigitsWithoutTrailingZeros) {
  const DateTime base(2000, 1, 1);
  struct Case {
    int64_t fraction;
    const char* text;
  };
  for (const Case& c : {Case{1, "2000-01-01T00:00:00.0000001"}, Case{5'000'000, "2000-01-01T00:00:00.5"},
                        Case{1'230'000, "2000-01-01T00:00:00.123"}, Case{9'999'999, "2000-01-01T00:00:00.9999999"}}) {
    // AddTicks is exact. AddSeconds would not do here, since it rounds to the millisecond and
    // would lose the single tick.
    const DateTime value = base.AddTicks(c.fraction);
    EXPECT_EQ(value.ToString(), c.text);
    EXPECT_EQ(DateTime::Parse(c.text).Ticks(), value.Ticks());
  }
  // The seven-digit form of other writers reads the same.
  EXPECT_EQ(DateTime::Parse("2000-01-01T00:00:00.1000000").Ticks(), base.Ticks() + 1'000'000);
}

class FixedZone : public testing::Test {
 protected:
  // The sign in a POSIX zone string is turned round: "-3" means three hours ahead of UTC. The
  // string has no summer time rule, so the offset is +03:00 all year. GoogleTest makes a new
  // fixture for each test, so the zone is set before the test body runs.
  ScopedTimeZone zone{"<+03>-3"};
};

// The local MinValue is the hard one: 0001-01-01T00:00:00+03:00 lies three hours before the range
// once turned into UTC. It must still read back to the same ticks and kind instead of being
// refused or moved.
TEST_F(FixedZone, MinAndMaxValueRoundTripInEveryKind) {
  struct Case {
    DateTime value;
    const char* text;
  };
  const Case cases[] = {
      {DateTime::MinValue, "0001-01-01T00:00:00"},
      {DateTime::MaxValue, "9999-12-31T23:59:59.9999999"},
      {DateTime::SpecifyKind(DateTime::MinValue, Utc), "0001-01-01T00:00:00Z"},
      {DateTime::SpecifyKind(DateTime::MaxValue, Utc), "9999-12-31T23:59:59.9999999Z"},
      {DateTime::SpecifyKind(DateTime::MinValue, Local), "0001-01-01T00:00:00+03:00"},
      {DateTime::SpecifyKind(DateTime::MaxValue, Local), "9999-12-31T23:59:59.9999999+03:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToString(), c.text);
    const DateTime back = DateTime::Parse(c.text);
    EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.text;
    EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
  }
}

// At +03:00, 12:00 in UTC is 15:00 local. The expected values are mostly of the Unspecified kind,
// which compares equal by ticks, so the kind has its own checks.
TEST_F(FixedZone, ConversionsBetweenLocalAndUtc) {
  const DateTime utc(2024, 6, 1, 12, 0, 0, Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.Kind(), Local);
  EXPECT_EQ(local, DateTime(2024, 6, 1, 15, 0, 0));
  EXPECT_EQ(local.ToString(), "2024-06-01T15:00:00+03:00");
  EXPECT_EQ(local.ToUniversalTime().Kind(), Utc);
  EXPECT_EQ(local.ToUniversalTime().ToString(), "2024-06-01T12:00:00Z");
  // Unspecified counts as UTC when made local, as local when made UTC.
  const DateTime unspecified(2024, 6, 1, 12, 0, 0);
  // The same unspecified 12:00 moves in opposite directions: taken as UTC it becomes 15:00 local,
  // taken as local it becomes 9:00 in UTC.
  EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2024, 6, 1, 15, 0, 0));
  EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2024, 6, 1, 9, 0, 0));
  // At the ends of the range the conversion stops at MinValue and MaxValue.
  EXPECT_EQ(DateTime::SpecifyKind(DateTime::MinValue, Local).ToUniversalTime(), DateTime::MinValue);
  EXPECT_EQ(DateTime::SpecifyKind(DateTime::MaxValue, Utc).ToLocalTime(), DateTime::MaxValue);
}

// Text with no suffix or with Z keeps its clock time. Text with an offset is turned into the zone
// of the process: 12:00-04:30 is 16:30 in UTC and so 19:30 here, and 23:30-01:00 on December 31 is
// 00:30 in UTC and 03:30 on January 1.
TEST_F(FixedZone, ParseKindsFollowTheSuffix) {
  struct Case {
    const char* text;
    DateTime expected;
    DateTimeKind kind;
  };
  const Case cases[] = {
      {"2024-06-01T12:00:00", DateTime(2024, 6, 1, 12, 0, 0), Unspecified},
      {"2024-06-01T12:00:00Z", DateTime(2024, 6, 1, 12, 0, 0), Utc},
      {"2024-06-01T12:00:00+03:00", DateTime(2024, 6, 1, 12, 0, 0), Local},
      {"2024-06-01T12:00:00+01:00", DateTime(2024, 6, 1, 14, 0, 0), Local},
      {"2024-06-01T12:00:00-04:30", DateTime(2024, 6, 1, 19, 30, 0), Local},
      {"2024-12-31T23:30:00-01:00", DateTime(2025, 1, 1, 3, 30, 0), Local},
  };
  for (const Case& c : cases) {
    const DateTime value = DateTime::Parse(c.text);
    EXPECT_EQ(value, c.expected) << c.text;
    // A wrong kind would pass the comparison above, which sees the ticks alone.
    EXPECT_EQ(value.Kind(), c.kind) << c.text;
  }
}

TEST_F(FixedZone, NowIsLocalAndTodayIsItsMidnight) {
  const DateTime now = DateTime::Now();
  const DateTime utcNow = DateTime::UtcNow();
  EXPECT_EQ(now.Kind(), Local);
  EXPECT_EQ(utcNow.Kind(), Utc);
  // Three hours apart, give or take the moment between the two calls.
  EXPECT_LT(std::abs((now - utcNow - TimeSpan::FromHours(3)).TotalSeconds()), 60.0);
  const DateTime today = DateTime::Today();
  EXPECT_EQ(today.Kind(), Local);
  EXPECT_EQ(today.TimeOfDay(), TimeSpan::Zero);
  // Now is asked again after Today. The `now` from the start could lie before a midnight that
  // passed in between, and would then be less than today.
  EXPECT_LE(today, DateTime::Now());
}

// A POSIX zone string, a moment in UTC and the text of that moment in the zone, with the offset
// then in force.
struct ZoneCase {
  const char* tz;
  DateTime utc;
  const char* localText;
};

void PrintTo(const ZoneCase& c, std::ostream* out) { *out << c.localText; }

class Zones : public testing::TestWithParam<ZoneCase> {};

TEST_P(Zones, LocalTextCarriesTheOffsetOfThatMoment) {
  const ZoneCase& c = GetParam();
  // Set before the first conversion, since ToLocalTime, ToString and Parse below all depend on the
  // zone.
  ScopedTimeZone zone(c.tz);
  const DateTime local = c.utc.ToLocalTime();
  EXPECT_EQ(local.ToString(), c.localText);
  const DateTime back = DateTime::Parse(c.localText);
  EXPECT_EQ(back.Kind(), Local);
  EXPECT_EQ(back.Ticks(), local.Ticks());
  // Closes the circle: the local text, read and turned back into UTC, gives the ticks it started
  // from.
  EXPECT_EQ(back.ToUniversalTime().Ticks(), c.utc.Ticks());
}

// The last two rows share one zone: an hour ahead of UTC, with summer time from the last Sunday of
// March to the last Sunday of October. So noon in UTC is 13:00+01:00 in January and 14:00+02:00 in
// July. "+5:30" is behind UTC, which makes noon 06:30.
INSTANTIATE_TEST_SUITE_P(
    DateTime, Zones,
    testing::Values(
        ZoneCase{"UTC0", DateTime(2024, 6, 1, 12, 0, 0, Utc), "2024-06-01T12:00:00+00:00"},
        ZoneCase{"<-0530>+5:30", DateTime(2024, 6, 1, 12, 0, 0, Utc), "2024-06-01T06:30:00-05:30"},
        ZoneCase{"CET-1CEST,M3.5.0,M10.5.0/3", DateTime(2024, 1, 15, 12, 0, 0, Utc), "2024-01-15T13:00:00+01:00"},
        ZoneCase{"CET-1CEST,M3.5.0,M10.5.0/3", DateTime(2024, 7, 15, 12, 0, 0, Utc), "2024-07-15T14:00:00+02:00"}));

// A year divisible by 4 is a leap year, except a century not divisible by 400: 100 and 1900 are
// not, 400 and 2000 are.
TEST(DateTime, LeapYearsAndMonthLengths) {
  struct Case {
    int year;
    bool leap;
  };
  for (const Case& c : {Case{1, false}, Case{4, true}, Case{100, false}, Case{400, true}, Case{1900, false},
                        Case{2000, true}, Case{2023, false}, Case{2024, true}, Case{9999, false}}) {
    EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
  // Years run from 1 to 9999. Outside them the question throws instead of answering false.
  EXPECT_THROW(DateTime::IsLeapYear(0), std::out_of_range);
  EXPECT_THROW(DateTime::IsLeapYear(10000), std::out_of_range);
  EXPECT_THROW(DateTime::DaysInMonth(2024, 13), std::out_of_range);
}

// The day is kept where the target month has it and otherwise becomes that month's last day; the
// time of day stays. Going back 25 months from January 2024 is two years to January 2022 and one
// month more to December 2021. The last row takes 119,987 months, which reaches the final month of
// the range from the first.
TEST(DateTime, AddMonthsClampsToTheEndOfTheMonth) {
  struct Case {
    DateTime start;
    int months;
    DateTime expected;
  };
  const Case cases[] = {
      {DateTime(2024, 1, 31, 10, 20, 30), 1, DateTime(2024, 2, 29, 10, 20, 30)},
      {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
      {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
      {DateTime(2024, 5, 31), 1, DateTime(2024, 6, 30)},
      {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
      {DateTime(2024, 1, 15), -1, DateTime(2023, 12, 15)},
      {DateTime(2024, 1, 15), -25, DateTime(2021, 12, 15)},
      {DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
      {DateTime(1, 1, 1), 9999 * 12 - 1, DateTime(9999, 12, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.start.AddMonths(c.months), c.expected) << c.start.ToString();
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(-4), DateTime(2020, 2, 29));
  EXPECT_EQ(DateTime(2024, 1, 31, Utc).AddMonths(1).Kind(), Utc);
}

// The amount is rounded to whole milliseconds before it is added: 1.2346 s is 1234.6 ms and
// becomes 1235, -1.2344 s becomes -1234, and 0.00001 s is 0.01 ms and adds nothing.
TEST(DateTime, FractionalAddsRoundToTheMillisecond) {
  const DateTime base(2000, 1, 1);
  EXPECT_EQ(base.AddSeconds(1.2346) - base, TimeSpan::FromMilliseconds(1235));
  EXPECT_EQ(base.AddSeconds(-1.2344) - base, TimeSpan::FromMilliseconds(-1234));
  EXPECT_EQ(base.AddSeconds(0.00001), base);
  EXPECT_EQ(base.AddMinutes(1.5) - base, TimeSpan::FromSeconds(90));
  EXPECT_EQ(base.AddHours(-0.25) - base, TimeSpan::FromMinutes(-15));
  EXPECT_EQ(base.AddDays(-0.5), DateTime(1999, 12, 31, 12, 0, 0));
  EXPECT_EQ(base.AddDays(1).Kind(), Unspecified);
}

TEST(DateTime, LeavingTheRangeThrows) {
  const DateTime max = DateTime::MaxValue;
  const DateTime min = DateTime::MinValue;
  EXPECT_THROW(max.AddTicks(1), std::out_of_range);
  EXPECT_THROW(min.AddTicks(-1), std::out_of_range);
  EXPECT_THROW(min.AddDays(-1), std::out_of_range);
  EXPECT_THROW(max.AddSeconds(1), std::out_of_range);
  // NaN is neither below nor above a limit, so a check that asks just those two questions would
  // let it through.
  EXPECT_THROW(min.AddSeconds(std::nan("")), std::out_of_range);
  // Far beyond what a 64-bit integer holds. Converting such a double to an integer is undefined in
  // C++, so the range has to be checked first.
  EXPECT_THROW(min.AddDays(1e300), std::out_of_range);
  EXPECT_THROW(max.AddMonths(1), std::out_of_range);
  EXPECT_THROW(min.AddMonths(-1), std::out_of_range);
  EXPECT_THROW(min.AddMonths(120'001), std::out_of_range);
  EXPECT_THROW(min.AddYears(-1), std::out_of_range);
  EXPECT_THROW(max + TimeSpan(1), std::out_of_range);
  EXPECT_THROW(min - TimeSpan(1), std::out_of_range);
  // The extreme spans must be refused too, not wrapped round into the range by an integer
  // overflow.
  EXPECT_THROW(min - TimeSpan::MinValue, std::out_of_range);
  EXPECT_THROW(max + TimeSpan::MaxValue, std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
  // Both ends belong to the range: adding nothing at the end is allowed, and MaxTicks ticks from
  // MinValue land exactly on MaxValue.
  EXPECT_EQ(max.AddTicks(0), max);
  EXPECT_EQ(min.AddTicks(DateTime::MaxTicks), max);
}

// The kinds differ on purpose: no zone offset enters the difference. From the 10th at 8:00 to the
// 12th at 20:30 is 48 + 12.5 = 60.5 hours. A sum takes the kind of the DateTime on its left.
TEST(DateTime, ArithmeticAndComparisonsUseTicksOnly) {
  const DateTime a(2024, 3, 10, 8, 0, 0, Utc);
  const DateTime b(2024, 3, 12, 20, 30, 0, Local);
  EXPECT_EQ(b - a, TimeSpan::FromHours(60.5));
  EXPECT_EQ(a - b, -TimeSpan::FromHours(60.5));
  EXPECT_EQ(a + (b - a), DateTime(2024, 3, 12, 20, 30, 0));
  EXPECT_EQ((a + (b - a)).Kind(), Utc);
  EXPECT_EQ(b - (b - a), a);
  EXPECT_LT(a, b);
  EXPECT_EQ(DateTime(2024, 3, 10, 8, 0, 0, Local), a);
  EXPECT_EQ(DateTime::SpecifyKind(a, Local).Kind(), Local);
  EXPECT_EQ(DateTime(), DateTime::MinValue);
}

TEST(DateTime, BadTextIsRejected) {
  const char* bad[] = {
      "",
      "2024-01-01",
      "2024-1-01T00:00:00",
      "2024-01-01 00:00:00",
      "2024-02-30T00:00:00",
      "2023-02-29T00:00:00",
      "2024-13-01T00:00:00",
      "0000-01-01T00:00:00",
      "2024-01-01T24:00:00",
      "2024-01-01T00:60:00",
      "2024-01-01T00:00:60",
      "2024-01-01T00:00:00.",
      "2024-01-01T00:00:00.12345678",
      "2024-01-01T00:00:00+3:00",
      "2024-01-01T00:00:00+0300",
      "2024-01-01T00:00:00+15:00",
      "2024-01-01T00:00:00+01:60",
      "2024-01-01T00:00:00Zjunk",
      "2024-01-01T00:00:00 ",
      " 2024-01-01T00:00:00",
      "+2024-01-01T00:00:00",
      "9999-12-31T23:59:59-01:00",  // a moment after the end of the range
  };
  // The last text is 00:59:59 of the following day in UTC and later still at +03:00, so in this
  // zone it has no value by either clock.
  ScopedTimeZone zone("<+03>-3");
  for (const char* text : bad) {
    // A value none of the texts stands for, so the check below shows that a failed TryParse leaves
    // its output as it was.
    DateTime result(2000, 1, 1);
    EXPECT_FALSE(DateTime::TryParse(text, result)) << text;
    EXPECT_EQ(result, DateTime(2000, 1, 1)) << text;
    EXPECT_THROW(DateTime::Parse(text), std::invalid_argument) << text;
  }
  try {
    DateTime::Parse("yesterday");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    // The message has to carry the refused text in quotes, so that whoever catches it can see
    // which value was bad.
    EXPECT_NE(std::string(e.what()).find("\"yesterday\""), std::string::npos) << e.what();
  }
}

}  // namespace
