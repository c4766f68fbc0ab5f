/*
 * Converts between tick counts, fractional units and text, and refuses results that do not fit 64
 * bits. The From* factories share Interval, which rounds to a whole millisecond before scaling to
 * ticks, so finer detail is lost there but not in the tick constructor or in parsing. TryParse
 * reads back what ToString writes, including MinValue, and Parse only adds an exception to it.
 */
#include "platform/core/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/core/TextCursor.h"

namespace engine {

namespace {

// Whole milliseconds that fit the tick range. The division truncates toward zero, so multiplying a
// value within these bounds by TicksPerMillisecond cannot overflow.
constexpr double MaxMilliseconds = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
constexpr double MinMilliseconds = static_cast<double>(INT64_MIN / TimeSpan::TicksPerMillisecond);

[[noreturn]] void ThrowTooLong() { throw std::overflow_error("TimeSpan overflowed because the duration is too long"); }

/// value * scale milliseconds, rounded to a whole millisecond.
TimeSpan Interval(double value, double millisecondsPerUnit) {
  if (std::isnan(value)) throw std::invalid_argument("TimeSpan does not accept NaN");
  // The cast below truncates toward zero, so adding half a unit away from zero first gives
  // rounding: -2.5 ms becomes -3.0, then -3 ms, or -30000 ticks.
  const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
  // Tested before the cast, because converting an out-of-range double to int64_t is undefined.
  // Infinities fail here too.
  if (!(millis <= MaxMilliseconds && millis >= MinMilliseconds)) ThrowTooLong();
  return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1000); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60'000); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3'600'000); }
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 86'400'000); }

double TimeSpan::TotalDays() const { return static_cast<double>(ticks) * (1.0 / TicksPerDay); }
double TimeSpan::TotalHours() const { return static_cast<double>(ticks) * (1.0 / TicksPerHour); }
double TimeSpan::TotalMinutes() const { return static_cast<double>(ticks) * (1.0 / TicksPerMinute); }
double TimeSpan::TotalSeconds() const { return static_cast<double>(ticks) * (1.0 / TicksPerSecond); }
double TimeSpan::TotalMilliseconds() const {
  const double millis = static_cast<double>(ticks) * (1.0 / TicksPerMillisecond);
  // MaxValue is about 0.58 ms above the last whole millisecond, so the result is held to the
  // whole-millisecond bounds.
  if (millis > MaxMilliseconds) return MaxMilliseconds;
  if (millis < MinMilliseconds) return MinMilliseconds;
  return millis;
}

TimeSpan TimeSpan::Duration() const {
  // The negative range is one tick longer than the positive one, so INT64_MIN has no positive
  // counterpart and negating it would be undefined.
  if (ticks == INT64_MIN) ThrowTooLong();
  return TimeSpan(ticks < 0 ? -ticks : ticks);
}

TimeSpan TimeSpan::operator-() const {
  if (ticks == INT64_MIN) ThrowTooLong();
  return TimeSpan(-ticks);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
  int64_t sum;
  // The builtin reports overflow instead of performing an undefined signed addition; sum is used
  // only when it fits.
  if (__builtin_add_overflow(a.ticks, b.ticks, &sum)) ThrowTooLong();
  return TimeSpan(sum);
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
  int64_t difference;
  if (__builtin_sub_overflow(a.ticks, b.ticks, &difference)) ThrowTooLong();
  return TimeSpan(difference);
}

std::string TimeSpan::ToString() const {
  // Work on the magnitude as unsigned so that MinValue has one too.
  const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  // Days are split off first, so rest is below one day and the hour field stays within 0 to 23.
  const uint64_t days = magnitude / TicksPerDay;
  const uint64_t rest = magnitude % TicksPerDay;
  char buffer[48];
  // n is the write offset for the next piece. The sign is written once here since the later fields
  // come from the magnitude: -1 tick gives "-00:00:00.0000001".
  int n = std::snprintf(buffer, sizeof buffer, "%s", ticks < 0 ? "-" : "");
  if (days != 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(days));
  n += std::snprintf(buffer + n, sizeof buffer - n, "%02d:%02d:%02d", static_cast<int>(rest / TicksPerHour),
                     static_cast<int>(rest / TicksPerMinute % 60), static_cast<int>(rest / TicksPerSecond % 60));
  // The remainder is below 10,000,000, so it fits an int and exactly seven padded digits.
  if (const auto fraction = static_cast<int>(rest % TicksPerSecond); fraction != 0)
    std::snprintf(buffer + n, sizeof buffer - n, ".%07d", fraction);
  return buffer;
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
  detail::TextCursor cursor{text};
  const bool negative = cursor.Take('-');
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  int first = 0;
  // The first number may be days or hours; only the character after it tells. Eight digits are
  // allowed for days.
  if (!cursor.Digits(1, 8, hours, &first)) return false;
  if (cursor.Take('.')) {
    // A dot follows, so the number was days and the hours come next: "12.3:04:05" is 12 days and 3
    // hours. Without the dot, more than two digits is an error, as in "100:00:00".
    days = hours;
    if (!cursor.Digits(1, 2, hours)) return false;
  } else if (first > 2) {
    return false;
  }
  if (!cursor.Take(':') || !cursor.Digits(1, 2, minutes) || !cursor.Take(':') || !cursor.Digits(1, 2, seconds))
    return false;
  if (cursor.Take('.')) {
    int digits = 0;
    if (!cursor.Digits(1, 7, fraction, &digits)) return false;
    // Pads the fraction to seven places so that it counts ticks: ".5" is read as 5 and becomes
    // 5,000,000.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  if (!cursor.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return false;

  // At most 99999999 days, so the magnitude fits unsigned 64 bits; the signed range decides.
  const uint64_t magnitude = static_cast<uint64_t>(days) * TicksPerDay + static_cast<uint64_t>(hours) * TicksPerHour +
                             static_cast<uint64_t>(minutes) * TicksPerMinute +
                             static_cast<uint64_t>(seconds) * TicksPerSecond + static_cast<uint64_t>(fraction);
  // A negative span may reach 2^63, which is the magnitude of MinValue.
  const uint64_t limit = negative ? uint64_t{1} << 63 : INT64_MAX;
  if (magnitude > limit) return false;
  // Negating while still unsigned lets 2^63 wrap to itself and convert to INT64_MIN, with no
  // signed overflow.
  result = TimeSpan(negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude));
  return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
  TimeSpan result;
  if (!TryParse(text, result)) {
    throw std::invalid_argument("TimeSpan::Parse: " + detail::QuoteForError(text) +
                                " is not a time span of the form [-][d.]hh:mm:ss[.fffffff]");
  }
  return result;
}

}  // namespace engine
