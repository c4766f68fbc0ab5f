#pragma once
// The timed rewards' clock arithmetic: whether a reward stored at a tick count is due, and the
// once-a-second countdown text towards it. The gift corner, the daily gift and the packs use them.
// Times are tick counts (100 ns since 1 January of year 1); differences are unsigned.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace Brawler {

/// The seconds left of a wait of `timeToNext` units (minutes or hours) since `lastTime`, in single
/// precision: the elapsed milliseconds come from the unsigned difference.
enum class RewardTimeType : int { InMinutes = 0, InHours = 1 };
float RewardSecondsLeft(std::int64_t timeToCheck, std::uint64_t lastTime, float timeToNext, RewardTimeType type);

class RewardReadiness {
 public:
  using TimeType = RewardTimeType;
  /// Due when less than one second of the wait is left; a due reward runs `OnReadyCallback` (when
  /// given) before the answer.
  bool isReady(std::int64_t TimeToCheck, std::uint64_t lastTime, float timeToNext, TimeType timeType,
               const std::function<void()>& OnReadyCallback = {}) const;

  /// A clock turned back before `stored`: the stored time becomes `now` (so nothing comes due at
  /// once and the wait starts again). Returns whether it changed.
  static bool MendClockSetBack(std::uint64_t& stored, std::int64_t now);
};

class RewardTimer {
 public:
  using TimeType = RewardTimeType;
  /// "HH:MM:SS" of whole seconds (each part at least two digits; 100 hours show as 100).
  static std::string Format(float secondsLeft);

  /// Starts the countdown as a routine of `behaviour` (stopping its routines stops it): the text
  /// shows one second below the time left and counts down each second of game time; at the end
  /// `OnEnd` runs, once.
  void StartTimer(engine::Component* behaviour, std::int64_t serverTime, std::uint64_t lastGiftTime, float timeToNext,
                  TimeType timeType, engine::Text* TextForTimer, std::function<void()> OnEnd) const;

 private:
  static engine::Routine Countdown(float secondsLeft, engine::Ref<engine::Text> text, std::function<void()> onEnd);
};

}  // namespace Brawler
