#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A signed length of time counted in ticks of 100 nanoseconds, with .NET semantics.
/// Text form is the constant ("c") format "[-][d.]hh:mm:ss[.fffffff]".
/// Arithmetic that leaves the 64-bit range throws std::overflow_error.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  static const TimeSpan Zero;
  static const TimeSpan MinValue;
  static const TimeSpan MaxValue;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks(ticks) {}

  static constexpr TimeSpan FromTicks(int64_t value) { return TimeSpan(value); }
  /// The From* factories round to the nearest whole millisecond (halves away from zero).
  /// NaN throws std::invalid_argument, a value outside the range std::overflow_error.
  static TimeSpan FromMilliseconds(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromDays(double value);

  constexpr int64_t Ticks() const { return ticks; }
  /// Components; each carries the sign of the whole span.
  constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }

  double TotalDays() const;
  double TotalHours() const;
  double TotalMinutes() const;
  double TotalSeconds() const;
  double TotalMilliseconds() const;

  /// The absolute length; MinValue has none and throws std::overflow_error.
  TimeSpan Duration() const;
  TimeSpan operator-() const;
  friend TimeSpan operator+(TimeSpan a, TimeSpan b);
  friend TimeSpan operator-(TimeSpan a, TimeSpan b);
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  friend constexpr bool operator==(const TimeSpan&, const TimeSpan&) = default;
  friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;

  /// "[-][d.]hh:mm:ss[.fffffff]": days only when not zero, seven fraction digits only when not zero.
  std::string ToString() const;
  /// Reads the "c" form (hours, minutes and seconds of one or two digits, one to seven fraction digits).
  /// Parse throws std::invalid_argument on bad text; TryParse returns false and leaves result alone.
  static TimeSpan Parse(std::string_view text);
  static bool TryParse(std::string_view text, TimeSpan& result);

 private:
  int64_t ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

}  // namespace engine
