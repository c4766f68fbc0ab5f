/*
 * Evaluates a gradient by sampling colour keys and alpha keys separately, then joining the two
 * results. The key lists may differ in length and times, and they need no sorting because sampling
 * scans them all.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
float Lerp(float a, float b, float t) { return Mathf::Lerp(a, b, t); }

/// The keys' value at `time`, linear between the two keys around it (keys in any order).
template <class Key, class Get, class Value>
Value Sample(const std::vector<Key>& keys, float time, Get get, Value fallback) {
  if (keys.empty()) return fallback;
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& k : keys) {
    // Among keys at one time, the last listed wins here and the first listed wins below, so two
    // keys at 0.5 make a hard step.
    if (k.time <= time && (!before || k.time >= before->time)) before = &k;
    if (k.time >= time && (!after || k.time < after->time)) after = &k;
  }
  // Outside the range of the keys, the nearest key's value holds.
  if (!before) return get(*after);
  if (!after) return get(*before);
  if (after->time <= before->time) return get(*before);
  // With keys at 0.2 and 0.6, time 0.3 gives t = 0.25.
  float t = (time - before->time) / (after->time - before->time);
  return Lerp(get(*before), get(*after), t);
}

}  // namespace

Gradient Gradient::Constant(Color c) {
  Gradient g;
  g.colorKeys_ = {{c.WithAlpha(1.0f), 0.0f}};
  g.alphaKeys_ = {{c.a, 0.0f}};
  return g;
}

Gradient Gradient::Between(Color a, Color b) {
  Gradient g;
  g.colorKeys_ = {{a.WithAlpha(1.0f), 0.0f}, {b.WithAlpha(1.0f), 1.0f}};
  g.alphaKeys_ = {{a.a, 0.0f}, {b.a, 1.0f}};
  return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys_ = std::move(colors);
  alphaKeys_ = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
  time = Mathf::Clamp01(time);
  Color c = Sample(
      colorKeys_, time, [](const GradientColorKey& k) { return k.color; }, Color::white());
  float a = Sample(
      alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; }, 1.0f);
  return c.WithAlpha(a);
}

}  // namespace engine
