/*
 * Advances values over time through shared state held by both the Tween handles and the runner's
 * lists. Add queues a tween; Step merges the queue, advances what is active and then erases what
 * ended. The tween's own code runs guarded, so an exception is logged and does not stop the
 * others.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace detail {

struct TweenState {
  Ref<Object> target;
  bool hasTarget = false;
  float duration = 0.0f;
  float delayLeft = 0.0f;
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  // Called once the delay is over, or by an early Finish, to produce the applier that writes the
  // value.
  std::function<TweenRunner::Applier()> begin;
  TweenRunner::Applier apply;
  std::function<void()> onComplete;
  double elapsed = 0.0;  // since the start, after the delay
  int completedLoops = 0;
  bool active = true;
};

}  // namespace detail

namespace {

void Report(const char* what, const char* message) { Log::Error(std::string("Tween ") + what + " failed: " + message); }

// Runs a tween's own code (reading or writing its value, its callback), logging what it throws.
template <class F>
bool Guarded(const char* what, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Report(what, e.what());
  } catch (...) {
    Report(what, "unknown exception");
  }
  return false;
}

// hasTarget tells a tween made without a target, which keeps running, from one whose target has
// since been destroyed.
bool TargetGone(const detail::TweenState& s) { return s.hasTarget && !s.target; }
bool Animates(const detail::TweenState& s, const Object* target) { return s.hasTarget && s.target.get() == target; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tween handle

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Once apply exists the tween has started, and a new delay is ignored.
  if (state_ && state_->active && !state_->apply)
    state_->delayLeft = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (state_) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1.
    state_->loops = loops < 0 ? -1 : std::max(loops, 1);
    state_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (state_) state_->onComplete = std::move(callback);
  return *this;
}
void Tween::Kill(bool complete) {
  if (!state_ || !state_->active) return;
  if (complete && !TargetGone(*state_)) {
    TweenRunner::Finish(*state_, true);
  } else {
    state_->active = false;
  }
}
bool Tween::IsActive() const { return state_ && state_->active && !TargetGone(*state_); }
int Tween::CompletedLoops() const { return state_ ? state_->completedLoops : 0; }

// ---------------------------------------------------------------------------------------------
// Runner

Tween TweenRunner::Add(const Object* target, float duration, std::function<Applier()> begin) {
  auto s = std::make_shared<detail::TweenState>();
  s->hasTarget = target != nullptr;
  s->target = const_cast<Object*>(target);
  s->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
  s->begin = std::move(begin);
  // Waits in pending_ because Add may be called from a callback while Step walks tweens_, and
  // growing that list there would disturb the walk.
  pending_.push_back(s);
  return Tween(std::move(s));
}

// Puts the value at the end of the last loop, marks the tween done and calls its callback.
void TweenRunner::Finish(detail::TweenState& s, bool callback) {
  // A tween completed before its first update has no applier yet, so it is made here to let the
  // end value still be written.
  if (!s.apply && s.begin) {
    if (!Guarded("start", [&] { s.apply = s.begin(); })) s.apply = nullptr;
  }
  // An even number of yoyo loops ends where it began: 2 loops finish at the start value, 3 at the
  // end value. An endless yoyo completed by Kill goes to the end value.
  const bool backAtStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
  if (s.apply) Guarded("update", [&] { s.apply(backAtStart ? Evaluate(s.ease, 0.0f) : Evaluate(s.ease, 1.0f)); });
  if (s.loops > 0) s.completedLoops = s.loops;
  // Cleared before the callback, so a Kill from inside it does nothing.
  s.active = false;
  if (callback && s.onComplete) {
    auto done = std::move(s.onComplete);  // called once, even if it completes the tween again
    s.onComplete = nullptr;
    Guarded("completion callback", done);
  }
}

void TweenRunner::Advance(detail::TweenState& s, float dt) {
  // Written as a negated test so that NaN becomes 0 along with negative steps.
  if (!(dt > 0.0f)) dt = 0.0f;
  if (s.delayLeft > 0.0f) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0.0f) return;
    // With 0.1 s of delay left and a 0.25 s frame, delayLeft becomes -0.15 and the tween starts
    // with 0.15 s already played.
    dt = -s.delayLeft;  // the part of this frame after the delay
    s.delayLeft = 0.0f;
  }
  if (!s.apply) {
    if (!Guarded("start", [&] { s.apply = s.begin ? s.begin() : Applier{}; }) || !s.apply) {
      // A start that throws or gives no applier ends the tween without calling onComplete.
      s.active = false;
      return;
    }
  }
  s.elapsed += dt;
  if (s.duration <= 0.0f) {
    if (s.loops > 0) {
      Finish(s, true);
    } else {
      // An endless tween of zero length has no cycles to divide by, so it writes its end value
      // every step until killed.
      Guarded("update", [&] { s.apply(Evaluate(s.ease, 1.0f)); });
    }
    return;
  }
  // Counted from the total time, so one long frame may pass several loops at once.
  const double cycles = std::floor(s.elapsed / s.duration);
  if (s.loops > 0 && cycles >= s.loops) {
    Finish(s, true);
    return;
  }
  if (s.loops < 0) {
    // Endless: keep the clock small (and of the same yoyo parity) so it never loses precision.
    const double period = 2.0 * s.duration;
    // With a duration of 0.5 the period is 1: an elapsed time of 1.2 adds 2 loops and leaves 0.2.
    // Removing whole pairs keeps odd and even cycles in place for yoyo.
    if (s.elapsed >= period) {
      s.completedLoops += static_cast<int>(std::floor(s.elapsed / period)) * 2;
      s.elapsed = std::fmod(s.elapsed, period);
    }
  }
  // Worked out again because the endless branch may have shortened elapsed.
  const double cycle = std::floor(s.elapsed / s.duration);
  if (s.loops > 0) s.completedLoops = static_cast<int>(cycles);
  float t = static_cast<float>((s.elapsed - cycle * s.duration) / s.duration);
  // Odd cycles run backwards: a duration of 2 at 3.5 s is cycle 1 with t 0.75, which becomes 0.25.
  if (s.loopType == LoopType::Yoyo && static_cast<long long>(cycle) % 2 == 1) t = 1.0f - t;
  Guarded("update", [&] { s.apply(Evaluate(s.ease, t)); });
}

void TweenRunner::MergePending() {
  tweens_.insert(tweens_.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void TweenRunner::Step(float scaledDelta, float unscaledDelta) {
  MergePending();
  // Callbacks may add tweens (they wait in pending_ for the next frame) or kill any tween.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // The copied pointer keeps the state alive while its own callbacks run.
    auto s = tweens_[i];
    if (!s->active) continue;
    if (TargetGone(*s)) {
      s->active = false;
      continue;
    }
    Advance(*s, s->unscaled ? unscaledDelta : scaledDelta);
  }
  // Kill only clears the active flag; erasing waits until the loop is over so that its indexes
  // stay valid.
  std::erase_if(tweens_, [](const auto& s) { return !s->active || TargetGone(*s); });
}

int TweenRunner::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const detail::TweenState& s) { return Animates(s, target); }, complete);
}

int TweenRunner::KillAll(bool complete) {
  return KillWhere([](const detail::TweenState&) { return true; }, complete);
}

int TweenRunner::KillWhere(const std::function<bool(const detail::TweenState&)>& which, bool complete) {
  // Collected first: a completion callback may start new tweens on the same target, which live on.
  std::vector<std::shared_ptr<detail::TweenState>> hit;
  // Tweens still waiting in pending_ are included, so one added this frame can be killed before
  // its first step.
  for (auto* list : {&tweens_, &pending_})
    for (auto& s : *list)
      if (s->active && which(*s)) hit.push_back(s);
  int n = 0;
  for (auto& s : hit) {
    if (!s->active) continue;  // killed by an earlier one's callback
    Tween(s).Kill(complete);
    ++n;
  }
  return n;
}

bool TweenRunner::IsTweening(const Object* target) const {
  if (!target) return false;
  for (auto* list : {&tweens_, &pending_})
    for (auto& s : *list)
      if (s->active && Animates(*s, target)) return true;
  return false;
}

int TweenRunner::activeCount() const {
  int n = 0;
  // Counts waiting tweens too, but leaves out those whose target is gone even before Step has
  // erased them.
  for (auto* list : {&tweens_, &pending_})
    for (auto& s : *list) n += s->active && !TargetGone(*s) ? 1 : 0;
  return n;
}

}  // namespace engine
