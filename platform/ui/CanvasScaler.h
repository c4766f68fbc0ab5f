#pragma once
// How a canvas is scaled on the screen: at a constant factor, or from a reference resolution so that a
// screen laid out for 1920x1080 fits a 1280x720 window (or a phone) the same way.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  /// With ScaleWithScreenSize: follow the width, the height or a mix (MatchWidthOrHeight); or Expand (the
  /// smaller ratio: the canvas is never smaller than the reference, which fits whole on the screen); or
  /// Shrink (the larger ratio: the canvas is never larger than the reference, which covers the screen).
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// The factor of ConstantPixelSize.
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 follows the width, 1 the height, in between a logarithmic mix.
  float matchWidthOrHeight = 0.0f;

  /// The canvas scale for a screen of that size (never below a tiny positive value).
  float ScaleFactorFor(Vector2 screenSize) const;
  /// The scale of ScaleWithScreenSize for a screen of that size, for code that places things by a
  /// canvas it does not hold (a reference or screen without a size gives 1).
  static float ScaleWithScreenSizeFor(Vector2 referenceResolution, ScreenMatchMode mode, float matchWidthOrHeight,
                                      Vector2 screenSize);

  template <class V>
  void Fields(V& v) {
    known_ = false;  // a reader may write any of them
    v("uiScaleMode", uiScaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("screenMatchMode", screenMatchMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }

 private:
  // The last answer with what it was made from (the settings are public, so they are compared
  // each time, bit for bit): a canvas asks at every layout, and the mix takes two logarithms and
  // a power.
  struct Inputs {
    ScaleMode mode;
    ScreenMatchMode match;
    unsigned factor, referenceX, referenceY, mix, screenX, screenY;
    bool operator==(const Inputs&) const = default;
  };
  Inputs InputsFor(Vector2 screenSize) const;
  mutable Inputs last_{};
  mutable float lastScale_ = 1.0f;
  mutable bool known_ = false;
};

}  // namespace engine
