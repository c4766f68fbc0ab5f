#pragma once
// A tween: a value animated from where it stands to a target over a duration, with an ease curve, an
// optional delay, loops and a completion callback. Tweens are made by the functions of Tweens.h and
// run by the TweenRunner of the interface module, once per frame on scaled game time or, when asked,
// on unscaled time (so a paused game, time scale 0, still animates its menus).
//
//   Tweens::AnchorPos(panel, {0, 0}, 0.3f).SetEase(Ease::OutBack).SetUnscaledTime().OnComplete([] { ... });
//
// A Tween value is a handle: copying it refers to the same tween, and every call on a tween that has
// ended (completed or killed) does nothing. The start value is taken when the tween starts, after its
// delay. A tween whose target object is destroyed ends silently.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Ease.h"

namespace engine {

enum class LoopType {
  Restart = 0,  // every loop runs from the start value to the target
  Yoyo = 1,     // loops run forth and back in turn
};

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;

  /// The curve (Linear unless set).
  Tween& SetEase(Ease ease);
  /// Seconds to wait before starting (only before the tween has started).
  Tween& SetDelay(float seconds);
  /// How many times the animation runs in all (1 = once); -1 loops until killed.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Runs on unscaled (real) frame time instead of scaled game time.
  Tween& SetUnscaledTime(bool unscaled = true);
  /// Called once when the last loop ends (never for endless loops unless completed by Kill(true)).
  Tween& OnComplete(std::function<void()> callback);

  /// Stops the tween where it stands; with `complete`, jumps to the end and calls its callback first.
  void Kill(bool complete = false);
  /// Jumps to the end and calls the completion callback.
  void Complete() { Kill(true); }

  /// Neither completed nor killed yet (waiting for its delay counts as active).
  bool IsActive() const;
  /// The number of loops run to their end so far.
  int CompletedLoops() const;
  bool valid() const { return static_cast<bool>(state_); }
  bool operator==(const Tween& o) const { return state_ == o.state_; }

 private:
  friend class TweenRunner;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TweenState> state_;
};

/// Runs the tweens of one engine; owned by the interface module.
class TweenRunner {
 public:
  /// Makes a wait-then-animate tween on `target` (which may be null). `begin` is called when the tween
  /// starts: it reads the start value and returns the function that applies an eased progress
  /// (0 = start value, 1 = target; back and elastic curves go beyond).
  using Applier = std::function<void(float)>;
  Tween Add(const Object* target, float duration, std::function<Applier()> begin);

  /// Advances every tween by the frame's scaled or unscaled time, as each one asks.
  void Step(float scaledDelta, float unscaledDelta);

  /// Kills every tween of `target`; returns how many.
  int Kill(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object* target) const;
  /// Tweens that are still active.
  int activeCount() const;

 private:
  friend class Tween;
  static void Advance(detail::TweenState& s, float dt);
  static void Finish(detail::TweenState& s, bool callback);
  void MergePending();
  /// Kills the active tweens `which` picks; returns how many.
  int KillWhere(const std::function<bool(const detail::TweenState&)>& which, bool complete);

  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  std::vector<std::shared_ptr<detail::TweenState>> pending_;  // added since the last step
};

}  // namespace engine
