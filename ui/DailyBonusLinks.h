#pragma once
// What the main menu asks of the daily gift's screens (the gift corner, the daily gift panel) and of
// the guided first menu. The menu holds them as pointers those screens fill in; a missing one skips
// its call.
#include <cstdint>
#include <functional>

#include "platform/core/GameObject.h"

namespace Brawler {

/// The daily gift panel.
class IDailyRewardPanel {
 public:
  virtual ~IDailyRewardPanel() = default;
  /// Shows the claim button of the open banner.
  virtual void TurnClaim() = 0;
  /// The next day's gift for a video, the claim, and the double claim for a video.
  virtual engine::GameObject* adsButton() = 0;
  virtual engine::GameObject* button() = 0;
  virtual engine::GameObject* doubleButton() = 0;
  /// Whether the gift at the record's next index is a hero.
  virtual bool NextGiftIsHero() const = 0;
};

/// The gift corner, through which the menu reaches the daily gift panel.
class IGiftCorner {
 public:
  virtual ~IGiftCorner() = default;
  /// Whether the daily gift is due at `ticks` (100 ns since year 1); when it is, `callback` runs.
  virtual bool isDailyReady(std::uint64_t ticks, std::function<void()> callback) = 0;
  virtual void ResetTimerAsset(std::uint64_t ticks) = 0;
  virtual void EndCheckingForRoulette() = 0;
  virtual IDailyRewardPanel* rewardComponent() = 0;
};

/// The guided first menu's daily-gift steps.
class IGuidedDailyGift {
 public:
  virtual ~IGuidedDailyGift() = default;
  virtual void Turn(bool on) = 0;
  virtual void TurnClaim(bool on, bool claim) = 0;
};

}  // namespace Brawler
