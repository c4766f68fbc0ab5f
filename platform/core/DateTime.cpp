/*
 * Turns calendar fields, clock readings and ISO text into a count of 100 ns ticks and back. Dates
 * go in through DateToTicks and come out through FromTicks, and most other members are arithmetic
 * on the count between those two. Public constructors check their input, while results already
 * proved or clamped into range skip the second check through the Unchecked constructor. Zone
 * conversions ask the C library for the offset at one instant, so they depend on the process's
 * zone setting at the time of the call. Arithmetic past either end throws, whereas zone
 * conversions clamp and TryParse returns false.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/core/TextCursor.h"

namespace engine {

namespace {

constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
constexpr int DaysPerYear = 365;
// That is 1461 days. A century is 25 such blocks less one day (36,524), as its last year is
// usually not leap; 400 years win one day back (146,097).
constexpr int DaysPer4Years = DaysPerYear * 4 + 1;
constexpr int DaysPer100Years = DaysPer4Years * 25 - 1;
constexpr int DaysPer400Years = DaysPer100Years * 4 + 1;
// Whole milliseconds that fit between MinValue and MaxValue.
constexpr double MaxAddMilliseconds = static_cast<double>((DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond);

// Days before each month: entry m - 1 is where month m starts and entry m is where it ends. The
// thirteenth entry lets December's length be found by the same subtraction.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

struct CivilDate {
  int year, month, day, dayOfYear;  // dayOfYear counts from 0
};

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

[[noreturn]] void Unrepresentable() {
  throw std::out_of_range("DateTime: the result is outside 0001-01-01 to 9999-12-31");
}

void CheckYear(int year) {
  if (year < 1 || year > 9999)
    throw std::out_of_range("DateTime: year " + std::to_string(year) + " is outside 1 to 9999");
}

// Takes whole 400-, 100-, 4- and 1-year blocks off the day number in turn. Needs ticks within
// MinTicks to MaxTicks, so that the day number fits an int and is not negative.
CivilDate FromTicks(int64_t ticks) {
  int n = static_cast<int>(ticks / TicksPerDay);
  const int y400 = n / DaysPer400Years;
  n -= y400 * DaysPer400Years;
  // For 2000-12-31 the day number is 730,484, which leaves 146,096 after four 400-year cycles.
  // Dividing by 36,524 gives 4, and without the cap the date would come out as 2001-01-01.
  const int y100 = std::min(n / DaysPer100Years, 3);  // the last day of a 400-year cycle
  n -= y100 * DaysPer100Years;
  const int y4 = n / DaysPer4Years;
  n -= y4 * DaysPer4Years;
  const int y1 = std::min(n / DaysPerYear, 3);  // the last day of a leap year
  n -= y1 * DaysPerYear;
  const int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
  // The search stops by December at the latest, because n is below the year's length, which is the
  // last table entry.
  int month = 1;
  while (n >= days[month]) ++month;
  return {year, month, n - days[month - 1] + 1, n};
}

int64_t DateToTicks(int year, int month, int day) {
  CheckYear(year);
  if (month < 1 || month > 12)
    throw std::out_of_range("DateTime: month " + std::to_string(month) + " is outside 1 to 12");
  const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
  if (day < 1 || day > days[month] - days[month - 1])
    throw std::out_of_range("DateTime: day " + std::to_string(day) + " does not exist in that month");
  const int64_t y = year - 1;
  // Whole years before this one, plus their leap days, plus the days before this date. For
  // 1970-01-01, y is 1969: 718,685 + 492 - 19 + 4 = 719,162 days, which is UnixEpochTicks once
  // multiplied out.
  return (y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1) * TicksPerDay;
}

int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    throw std::out_of_range("DateTime: the time of day is outside 00:00:00.000 to 23:59:59.999");
  return ((hour * 3600LL + minute * 60LL + second) * 1000 + millisecond) * TimeSpan::TicksPerMillisecond;
}

int64_t Clamp(int64_t ticks) { return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks); }

int64_t FloorSeconds(int64_t ticks) {
  const int64_t t = ticks - UnixEpochTicks;
  // Division truncates toward zero, so a moment before 1970 with a part second needs one less: one
  // tick before the epoch gives 0 with remainder -1, hence second -1. Whole negative seconds have
  // no remainder and stay as they are.
  return t / TicksPerSecond - (t % TicksPerSecond < 0 ? 1 : 0);
}

/// Seconds the system zone is ahead of UTC at the given UTC instant (any tick count, even out of range).
int64_t ZoneOffsetAtUtc(int64_t utcTicks) {
  tzset();  // localtime_r need not look at TZ again; this does, cheaply when it did not change
  const time_t t = static_cast<time_t>(FloorSeconds(utcTicks));
  std::tm local{};
  // When the C library cannot convert the instant, the offset counts as zero and the time is
  // treated as UTC.
  if (!localtime_r(&t, &local)) return 0;
  // timegm reads the local fields as if they were UTC, so the difference is the offset. Two hours
  // ahead, t = 0 becomes 02:00 and yields 7200.
  return static_cast<int64_t>(timegm(&local) - t);
}

/// Seconds the system zone is ahead of UTC at the given local wall-clock time.
int64_t ZoneOffsetAtLocal(int64_t localTicks) {
  // The first look-up reads the local time as if it were UTC, so near a zone change it may find
  // the wrong side; the second uses the corrected instant. If a zone goes from +1 to +2 hours at
  // 01:00 UTC, local 01:30 first gives +2, then 23:30 UTC the day before gives the right +1.
  const int64_t guess = ZoneOffsetAtUtc(localTicks);
  return ZoneOffsetAtUtc(localTicks - guess * TicksPerSecond);
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {
  if (ticks < MinTicks || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

// No range check is needed on the sum: both helpers reject bad fields, and the latest time they
// accept, 9999-12-31 23:59:59.999, is still below MaxTicks.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind(kind) {}

DateTime DateTime::UtcNow() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;
  const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime(Clamp(UnixEpochTicks + sinceEpoch.count()), DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

int DateTime::DaysInMonth(int year, int month) {
  CheckYear(year);
  if (month < 1 || month > 12)
    throw std::out_of_range("DateTime: month " + std::to_string(month) + " is outside 1 to 12");
  const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
  return days[month] - days[month - 1];
}

bool DateTime::IsLeapYear(int year) {
  CheckYear(year);
  return Leap(year);
}

// Every one of these getters splits the tick count afresh. Code that needs several fields should
// call FromTicks once, as ToString does.
int DateTime::Year() const { return FromTicks(ticks).year; }
int DateTime::Month() const { return FromTicks(ticks).month; }
int DateTime::Day() const { return FromTicks(ticks).day; }
int DateTime::DayOfYear() const { return FromTicks(ticks).dayOfYear + 1; }

engine::DayOfWeek DateTime::DayOfWeek() const {
  return static_cast<engine::DayOfWeek>((ticks / TicksPerDay + 1) % 7);  // 0001-01-01 was a Monday
}

DateTime DateTime::AddTicks(int64_t value) const {
  // Compares with the room left on either side instead of adding first, so a huge value cannot
  // overflow before it is refused.
  if (value < -ticks || value > MaxTicks - ticks) Unrepresentable();
  return DateTime(ticks + value, kind, Unchecked{});
}

DateTime operator-(DateTime a, TimeSpan b) {
  const int64_t value = b.Ticks();
  // Tests b as it stands instead of passing its negative to AddTicks, since the smallest int64_t
  // has no positive counterpart.
  if (value > a.ticks || value < a.ticks - DateTime::MaxTicks) Unrepresentable();
  return DateTime(a.ticks - value, a.kind, DateTime::Unchecked{});
}

namespace {

/// value units of millisecondsPerUnit each, rounded to a whole millisecond, as ticks.
int64_t RoundedMilliseconds(double value, double millisecondsPerUnit) {
  // The half is added away from zero and the cast below drops the rest, so halves round outward:
  // AddSeconds(-0.0625) gives -62.5 - 0.5 = -63 ms.
  const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
  // Must come before the cast, which is undefined for a double that does not fit. The bound also
  // keeps the multiplication to ticks from overflowing; AddTicks then checks the actual sum.
  if (!(millis > -MaxAddMilliseconds && millis < MaxAddMilliseconds)) Unrepresentable();  // also NaN
  return static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

}  // namespace

DateTime DateTime::AddSeconds(double value) const { return AddTicks(RoundedMilliseconds(value, 1000)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(RoundedMilliseconds(value, 60'000)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(RoundedMilliseconds(value, 3'600'000)); }
// A day is a fixed 24 hours of ticks, so a local value keeps its clock reading even across a zone
// change.
DateTime DateTime::AddDays(double value) const { return AddTicks(RoundedMilliseconds(value, 86'400'000)); }

DateTime DateTime::AddMonths(int months) const {
  if (months < -120'000 || months > 120'000) throw std::out_of_range("DateTime::AddMonths: months out of range");
  const CivilDate date = FromTicks(ticks);
  // For 2024-01-31 plus one month this is 24,289, which splits into year 2024 and remainder 1, so
  // February; the day then drops from 31 to 29.
  const int index = date.year * 12 + (date.month - 1) + months;  // months since the start of year 0
  const int year = index / 12;
  const int month = index % 12 + 1;
  // Has to precede DaysInMonth: a negative index gives a year below 1 and may give a month below 1
  // as well.
  if (year < 1 || year > 9999) Unrepresentable();
  const int day = std::min(date.day, DaysInMonth(year, month));
  return DateTime(DateToTicks(year, month, day) + ticks % TicksPerDay, kind, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
  // This limit keeps years * 12 within what AddMonths accepts and far from int overflow.
  if (years < -10'000 || years > 10'000) throw std::out_of_range("DateTime::AddYears: years out of range");
  return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // The clamp matters at the ends: MinValue in a zone ahead of UTC would otherwise get negative
  // ticks.
  return DateTime(Clamp(ticks - ZoneOffsetAtLocal(ticks) * TicksPerSecond), DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  return DateTime(Clamp(ticks + ZoneOffsetAtUtc(ticks) * TicksPerSecond), DateTimeKind::Local, Unchecked{});
}

std::string DateTime::ToString() const {
  const CivilDate date = FromTicks(ticks);
  char buffer[48];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day, Hour(),
                        Minute(), Second());
  // The test for zero also protects the loop, which would not end on 0. For 12,300 ticks the loop
  // strips two zeros, leaving 123 in 5 digits, printed as ".00123".
  if (int fraction = static_cast<int>(ticks % TicksPerSecond); fraction != 0) {
    int digits = 7;
    for (; fraction % 10 == 0; fraction /= 10) --digits;
    n += std::snprintf(buffer + n, sizeof buffer - n, ".%0*d", digits, fraction);
  }
  if (kind == DateTimeKind::Utc) {
    std::snprintf(buffer + n, sizeof buffer - n, "Z");
  } else if (kind == DateTimeKind::Local) {
    // The value stores no offset, so the suffix comes from the zone in force now, at this
    // wall-clock time.
    const int64_t offset = ZoneOffsetAtLocal(ticks);
    // The sign is printed separately so that it survives when the hours are zero: -1800 seconds
    // gives "-00:30".
    const int64_t magnitude = offset < 0 ? -offset : offset;
    std::snprintf(buffer + n, sizeof buffer - n, "%c%02d:%02d", offset < 0 ? '-' : '+',
                  static_cast<int>(magnitude / 3600), static_cast<int>(magnitude / 60 % 60));
  }
  return buffer;
}

bool DateTime::TryParse(std::string_view text, DateTime& result) {
  detail::TextCursor cursor{text};
  int64_t year, month, day, hour, minute, second, fraction = 0;
  if (!cursor.Digits(4, 4, year) || !cursor.Take('-') || !cursor.Digits(2, 2, month) || !cursor.Take('-') ||
      !cursor.Digits(2, 2, day) || !cursor.Take('T') || !cursor.Digits(2, 2, hour) || !cursor.Take(':') ||
      !cursor.Digits(2, 2, minute) || !cursor.Take(':') || !cursor.Digits(2, 2, second))
    return false;
  if (cursor.Take('.')) {
    int digits = 0;
    if (!cursor.Digits(1, 7, fraction, &digits)) return false;
    // Scales the digits read up to ticks: ".25" is read as 25 and becomes 2,500,000.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  DateTimeKind kind = DateTimeKind::Unspecified;
  int64_t offsetMinutes = 0;
  if (cursor.Take('Z')) {
    kind = DateTimeKind::Utc;
  } else if (const char sign = cursor.Peek(); sign == '+' || sign == '-') {
    cursor.Take(sign);
    int64_t offsetHours, minutes;
    if (!cursor.Digits(2, 2, offsetHours) || !cursor.Take(':') || !cursor.Digits(2, 2, minutes) || minutes > 59)
      return false;
    offsetMinutes = offsetHours * 60 + minutes;
    // Checked before the sign is applied, so one test limits both directions: 14:00 passes and
    // 14:01 fails.
    if (offsetMinutes > 14 * 60) return false;
    if (sign == '-') offsetMinutes = -offsetMinutes;
    kind = DateTimeKind::Local;
  }
  // The year and month tests must stay ahead of DaysInMonth, which throws on bad values where this
  // method has to return false. Four digits already keep the year to 9999.
  if (!cursor.AtEnd() || year < 1 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(static_cast<int>(year), static_cast<int>(month)) || hour > 23 || minute > 59 || second > 59)
    return false;

  int64_t ticks = DateToTicks(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)) +
                  TimeToTicks(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), 0) + fraction;
  if (kind == DateTimeKind::Local) {
    // The instant may lie just outside the range while its local time does not (MinValue at +03:00).
    const int64_t utc = ticks - offsetMinutes * TimeSpan::TicksPerMinute;
    // With the system zone one hour ahead, "12:00:00+03:00" is 09:00 UTC and is stored as 10:00
    // local; the offset in the text is not kept.
    ticks = utc + ZoneOffsetAtUtc(utc) * TicksPerSecond;
    // Unlike ToLocalTime, a local time outside the range is refused here, not clamped.
    if (ticks < MinTicks || ticks > MaxTicks) return false;
  }
  result = DateTime(ticks, kind, Unchecked{});
  return true;
}

DateTime DateTime::Parse(std::string_view text) {
  DateTime result;
  if (!TryParse(text, result))
    throw std::invalid_argument("DateTime::Parse: " + detail::QuoteForError(text) +
                                " is not an ISO 8601 date and time such as 2024-01-31T18:30:00Z");
  return result;
}

}  // namespace engine
