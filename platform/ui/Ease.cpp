/*
 * Computes the eased progress of the tweens. Evaluate settles both ends first, then picks a curve.
 * Many curves are built from a relative, by mirroring (1 - f(1 - t)) or through InOut, so a change
 * to one base formula also changes the curves derived from it.
 */
#include "platform/ui/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;  // overshoot of the back curves (about 10 %)
// InOut halves the height of a curve and its overshoot with it, so the in-out form starts from a
// larger constant, about 2.595.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;  // seconds of one swing on a unit duration

float OutBounce(float t) {
  // Four parabolic arcs, each lower than the last, that touch 1 at their ends.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    // The shift centres the parabola on its arc and the added constant is the arc's lowest point:
    // t = 0.5 becomes about -0.045, which gives 0.0156 + 0.75 = 0.7656.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutElastic(float t) {
  // A sine that dies away around 1. The quarter-period shift makes it -1 at t = 0, so the curve
  // starts at 0.
  constexpr float c = 2.0f * Mathf::PI / kElasticPeriod;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - kElasticPeriod / 4.0f) * c) + 1.0f;
}

// The in-out form of a curve given by its in-form: the first half plays `in` scaled to half height,
// the second half its mirror image.
template <class F>
float InOut(F in, float t) {
  // With a quadratic `in`, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
  // The halves meet at 0.5 only if in(1) is 1.
  return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  // The ends are returned outright because some formulas only come close: OutElastic at 1 would
  // give about 1.0005.
  if (t >= 1.0f) return 1.0f;
  auto in = [](int n) { return [n](float x) { return Power(x, n); }; };
  auto out = [](int n) { return [n](float x) { return 1.0f - Power(1.0f - x, n); }; };
  auto inSine = [](float x) { return 1.0f - std::cos(x * Mathf::PI / 2.0f); };
  // Without the test x = 0 would give 2^-10, about 0.001, instead of 0.
  auto inExpo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); };
  auto inCirc = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
  // Dips below zero before it rises: x = 0.5 gives about -0.088. Users of the result must accept
  // values outside 0 to 1.
  auto inBack = [](float x) { return x * x * ((kBack + 1.0f) * x - kBack); };
  auto inElastic = [](float x) { return 1.0f - OutElastic(1.0f - x); };
  auto inBounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return inSine(t);
    case Ease::OutSine:
      return std::sin(t * Mathf::PI / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return in(2)(t);
    case Ease::OutQuad:
      return out(2)(t);
    case Ease::InOutQuad:
      return InOut(in(2), t);
    case Ease::InCubic:
      return in(3)(t);
    case Ease::OutCubic:
      return out(3)(t);
    case Ease::InOutCubic:
      return InOut(in(3), t);
    case Ease::InQuart:
      return in(4)(t);
    case Ease::OutQuart:
      return out(4)(t);
    case Ease::InOutQuart:
      return InOut(in(4), t);
    case Ease::InQuint:
      return in(5)(t);
    case Ease::OutQuint:
      return out(5)(t);
    case Ease::InOutQuint:
      return InOut(in(5), t);
    case Ease::InExpo:
      return inExpo(t);
    case Ease::OutExpo:
      return 1.0f - inExpo(1.0f - t);
    case Ease::InOutExpo:
      return InOut(inExpo, t);
    case Ease::InCirc:
      return inCirc(t);
    case Ease::OutCirc:
      return 1.0f - inCirc(1.0f - t);
    case Ease::InOutCirc:
      return InOut(inCirc, t);
    case Ease::InBack:
      return inBack(t);
    case Ease::OutBack:
      return 1.0f - inBack(1.0f - t);
    case Ease::InOutBack:
      return InOut([](float x) { return x * x * ((kBackInOut + 1.0f) * x - kBackInOut); }, t);
    case Ease::InElastic:
      return inElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOut(inElastic, t);
    case Ease::InBounce:
      return inBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(inBounce, t);
  }
  // Reached only by a value that is no enumerator, such as one cast from an integer; it is treated
  // as linear.
  return t;
}

}  // namespace engine
