/*
 * Looks up text keys by time and works out a clip's length. Prepare should run after loading,
 * since Length relies on each number curve's last key being its latest.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>

namespace engine {

const std::string* AnimationTextCurve::Evaluate(float time) const {
  const TextKey* best = nullptr;
  for (const TextKey& k : keys) {
    // Scans all keys, so they need no order; among equal times the later entry wins.
    if (k.time <= time && (!best || k.time >= best->time)) best = &k;
  }
  if (!best) {
    // Before the first key: the first key's value.
    for (const TextKey& k : keys) {
      if (!best || k.time < best->time) best = &k;
    }
  }
  return best ? &best->value : nullptr;
}

float AnimationClip::Length() const {
  float l = length;
  // A positive length wins even over later keys. Otherwise a last key at 0.5 and an event at 0.8
  // give 0.8.
  if (l <= 0.0f) {
    for (const auto& c : curves) l = std::max(l, c.curve.duration());
    for (const auto& t : texts) {
      for (const auto& k : t.keys) l = std::max(l, k.time);
    }
    for (const auto& e : events) l = std::max(l, e.time);
  }
  return std::max(l, 1.0f / 60.0f);
}

void AnimationClip::Prepare() {
  for (auto& c : curves) c.curve.Sort();
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
