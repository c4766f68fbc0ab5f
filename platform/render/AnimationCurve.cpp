#include "platform/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({Keyframe{0, value, 0, 0}}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // also catches NaN
  if (time >= keys_.back().time) return keys_.back().value;
  // Keys from data may be out of order: find the segment by scanning (curves are short).
  const Keyframe* a = &keys_.front();
  const Keyframe* b = &keys_.back();
  for (size_t i = 0; i + 1 < keys_.size(); ++i) {
    if (keys_[i].time <= time && time <= keys_[i + 1].time) {
      a = &keys_[i];
      b = &keys_[i + 1];
      break;
    }
  }
  float dt = b->time - a->time;
  if (dt <= 0.0f) return b->value;
  if (!std::isfinite(a->outTangent) || !std::isfinite(b->inTangent)) return a->value;  // a step
  float t = (time - a->time) / dt;
  float t2 = t * t, t3 = t2 * t;
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a->value + h10 * dt * a->outTangent + h01 * b->value + h11 * dt * b->inTangent;
}

}  // namespace engine
