/*
 * Computes a canvas's scale for a screen size and remembers the last answer. ScaleFactorFor
 * compares the settings and the screen with those of its previous call, and recomputes only when
 * they differ.
 */
#include "platform/ui/CanvasScaler.h"

#include <bit>
#include <cmath>

namespace engine {

namespace {
constexpr float kSmallest = 1e-4f;
}

CanvasScaler::Inputs CanvasScaler::InputsFor(Vector2 screen) const {
  // Compared as bits, a NaN setting equals itself and the kept answer still serves; as floats it
  // would never match. In return 0 and -0 count as different.
  auto bits = [](float f) { return std::bit_cast<unsigned>(f); };
  return {uiScaleMode,
          screenMatchMode,
          bits(scaleFactor),
          bits(referenceResolution.x),
          bits(referenceResolution.y),
          bits(matchWidthOrHeight),
          bits(screen.x),
          bits(screen.y)};
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  const Inputs in = InputsFor(screen);
  if (known_ && in == last_) return lastScale_;
  lastScale_ = uiScaleMode == ScaleMode::ConstantPixelSize
                   ? (std::isfinite(scaleFactor) ? std::max(scaleFactor, kSmallest) : 1.0f)
                   : ScaleWithScreenSizeFor(referenceResolution, screenMatchMode, matchWidthOrHeight, screen);
  last_ = in;
  known_ = true;
  return lastScale_;
}

float CanvasScaler::ScaleWithScreenSizeFor(Vector2 referenceResolution, ScreenMatchMode screenMatchMode,
                                           float matchWidthOrHeight, Vector2 screen) {
  // Written as !(x > 0) so that NaN is refused along with zero and negatives, before the divisions
  // and logarithms.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f))
    return 1.0f;
  const float rx = screen.x / referenceResolution.x;
  const float ry = screen.y / referenceResolution.y;
  float s = 1.0f;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Mixing in log space makes 0.5 treat "twice as wide" and "half as high" alike.
      const float t = Mathf::Clamp01(matchWidthOrHeight);
      // With rx = 2, ry = 0.5 and t = 0.5 the logarithms 1 and -1 mix to 0, a scale of 1; a plain
      // average would give 1.25.
      s = std::pow(2.0f, Mathf::LerpUnclamped(std::log2(rx), std::log2(ry), t));
      break;
    }
    // For a 1280x720 screen and an 800x600 reference the ratios are 1.6 and 1.2: Expand takes 1.2,
    // Shrink 1.6.
    case ScreenMatchMode::Expand:
      s = std::min(rx, ry);
      break;
    case ScreenMatchMode::Shrink:
      s = std::max(rx, ry);
      break;
  }
  return std::max(s, kSmallest);
}

}  // namespace engine
