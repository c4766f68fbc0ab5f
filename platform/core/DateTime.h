#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A date and time of day with .NET semantics: ticks of 100 ns since 0001-01-01T00:00:00 in the
/// proleptic Gregorian calendar, up to the end of year 9999, plus a kind (local, UTC or unspecified).
/// Values out of range throw std::out_of_range. Comparisons look at the ticks only, not the kind.
/// Local means the system time zone (the TZ environment variable is honoured at each conversion).
class DateTime {
 public:
  static constexpr int64_t MinTicks = 0;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

  static const DateTime MinValue;
  static const DateTime MaxValue;

  /// MinValue, unspecified.
  constexpr DateTime() = default;
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime Now();
  static DateTime UtcNow();
  /// Today's date in the local zone at midnight, local.
  static DateTime Today();
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks, kind, Unchecked{}); }
  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  constexpr int64_t Ticks() const { return ticks; }
  constexpr DateTimeKind Kind() const { return kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks / TimeSpan::TicksPerMillisecond % 1000); }
  /// Midnight of the same day, same kind.
  DateTime Date() const { return DateTime(ticks - ticks % TimeSpan::TicksPerDay, kind, Unchecked{}); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::TicksPerDay); }
  engine::DayOfWeek DayOfWeek() const;
  /// 1 to 366.
  int DayOfYear() const;

  DateTime AddTicks(int64_t value) const;
  /// The fractional adders round to the nearest millisecond, as .NET does.
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  /// Keeps the time of day; a day past the end of the target month becomes its last day (Jan 31 + 1 = Feb 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  friend DateTime operator+(DateTime a, TimeSpan b) { return a.AddTicks(b.Ticks()); }
  friend DateTime operator-(DateTime a, TimeSpan b);
  friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks - b.ticks); }
  friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
  friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.ticks <=> b.ticks;
  }

  /// Unspecified counts as local here and as UTC in ToLocalTime, as in .NET.
  /// A result beyond MinValue/MaxValue is clamped to them.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  /// ISO 8601 round-trip text: "yyyy-MM-ddTHH:mm:ss", then up to seven fraction digits without trailing
  /// zeros (no '.' when there is no fraction), then "Z" for UTC, the zone's "+hh:mm"/"-hh:mm" for local,
  /// nothing for unspecified.
  std::string ToString() const;
  /// Reads the form ToString writes (any one to seven fraction digits). "Z" gives a UTC value, an offset a
  /// local value converted into the system zone, no suffix an unspecified value. Parse throws
  /// std::invalid_argument on bad text; TryParse returns false and leaves result alone.
  static DateTime Parse(std::string_view text);
  static bool TryParse(std::string_view text, DateTime& result);

 private:
  struct Unchecked {};
  constexpr DateTime(int64_t ticks, DateTimeKind kind, Unchecked) : ticks(ticks), kind(kind) {}

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{DateTime::MinTicks, DateTimeKind::Unspecified, DateTime::Unchecked{}};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, DateTime::Unchecked{}};

}  // namespace engine
