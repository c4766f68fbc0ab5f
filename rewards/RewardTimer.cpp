/*
 * Turns stored tick counts into the seconds left of a wait. RewardReadiness and RewardTimer both
 * use RewardSecondsLeft, so the readiness answer and the countdown rest on the same figure. A
 * caller whose stored time may lie in the future has to run MendClockSetBack first.
 */
#include "rewards/RewardTimer.h"

#include <cmath>
#include <cstdio>

namespace Brawler {

float RewardSecondsLeft(std::int64_t timeToCheck, std::uint64_t lastTime, float timeToNext, RewardTimeType type) {
  // 10000 ticks make one millisecond. A `lastTime` after `timeToCheck` wraps to a huge elapsed
  // time, which would make the reward due at once.
  const std::uint64_t elapsedMs = (static_cast<std::uint64_t>(timeToCheck) - lastTime) / 10000u;
  const float elapsed = static_cast<float>(static_cast<double>(elapsedMs));
  const float unit = type == RewardTimeType::InHours ? 3600000.0f : 60000.0f;
  // For example, 2 hours with 30 minutes gone: (7200000 - 1800000) / 1000 = 5400 seconds.
  return (timeToNext * unit - elapsed) / 1000.0f;
}

bool RewardReadiness::isReady(std::int64_t TimeToCheck, std::uint64_t lastTime, float timeToNext, TimeType timeType,
                              const std::function<void()>& OnReadyCallback) const {
  const float secondsLeft = RewardSecondsLeft(TimeToCheck, lastTime, timeToNext, timeType);
  // With 0.9 seconds left the reward is due, with exactly 1 it is not. The negated form also makes
  // a NaN count as not due.
  if (!(secondsLeft - 1.0f < 0.0f)) return false;
  if (OnReadyCallback) OnReadyCallback();
  return true;
}

bool RewardReadiness::MendClockSetBack(std::uint64_t& stored, std::int64_t now) {
  // A negative `now` would become a huge unsigned number, so it is refused before the cast.
  if (now < 0 || stored <= static_cast<std::uint64_t>(now)) return false;
  stored = static_cast<std::uint64_t>(now);
  return true;
}

std::string RewardTimer::Format(float secondsLeft) {
  // Converting an infinite or NaN float to an integer is undefined, so those show as zero. 3725.9
  // becomes 3725 and reads "01:02:05".
  const long long s = std::isfinite(secondsLeft) ? static_cast<long long>(secondsLeft) : 0;  // toward zero
  const long long hours = s / 3600;
  const long long minutes = (s - hours * 3600) / 60;
  const long long seconds = (s - hours * 3600) % 60;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  return buffer;
}

void RewardTimer::StartTimer(engine::Component* behaviour, std::int64_t serverTime, std::uint64_t lastGiftTime,
                             float timeToNext, TimeType timeType, engine::Text* TextForTimer,
                             std::function<void()> OnEnd) const {
  if (!behaviour) return;
  const float secondsLeft = RewardSecondsLeft(serverTime, lastGiftTime, timeToNext, timeType);
  behaviour->StartCoroutine(Countdown(secondsLeft, engine::Ref<engine::Text>(TextForTimer), std::move(OnEnd)));
}

engine::Routine RewardTimer::Countdown(float secondsLeft, engine::Ref<engine::Text> text, std::function<void()> onEnd) {
  // Rounded half to even, as the countdown's length; a negative length ends at once without the
  // end action. The end action runs once, after the last second.
  const float rounded = std::nearbyint(secondsLeft);
  const long long seconds = std::isfinite(rounded) ? static_cast<long long>(rounded) : -1;
  for (long long i = 0; i < seconds; ++i) {
    // Subtracted before drawing: a 90 second wait starts at "00:01:29" and shows "00:00:00" during
    // its last second.
    secondsLeft -= 1.0f;
    if (engine::Text* t = text.get()) t->setText(Format(secondsLeft));
    co_await engine::Seconds(1.0f);
  }
  if (seconds < 0) co_return;
  // A wait that rounds to 0, such as 0.4 seconds, skips the loop but still lasts one second before
  // the end action.
  if (seconds == 0) co_await engine::Seconds(1.0f);
  if (onEnd) onEnd();
}

}  // namespace Brawler
