#pragma once
// The shared part of line and trail renderers: a width along the stroke (start and end widths,
// or a curve, times a multiplier) and a colour gradient along it, both over 0..1.
#include <span>
#include <vector>

#include "platform/render/AnimationCurve.h"
#include "platform/render/Drawable.h"
#include "platform/render/Gradient.h"

namespace engine {

class StrokeRenderer : public Drawable {
 public:
  float startWidth() const { return startWidth_; }
  void setStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void setEndWidth(float w) { endWidth_ = w; }
  /// When it has keys the curve gives the width instead of the start and end widths.
  const AnimationCurve& widthCurve() const { return widthCurve_; }
  void setWidthCurve(AnimationCurve c) { widthCurve_ = std::move(c); }
  float widthMultiplier() const { return widthMultiplier_; }
  void setWidthMultiplier(float m) { widthMultiplier_ = m; }
  const Gradient& colorGradient() const { return colorGradient_; }
  void setColorGradient(Gradient g) { colorGradient_ = std::move(g); }
  /// Shorthands that make the gradient run from one colour to the other.
  void setColors(Color start, Color end) { colorGradient_ = Gradient::Between(start, end); }

  /// The width at a fraction 0..1 along the stroke.
  float WidthAt(float t) const;
  /// The colour at a fraction along the stroke, times the material colour.
  Color ColorAt(float t) const;

  template <class V>
  void Fields(V& v) {
    Drawable::Fields(v);
    v("startWidth", startWidth_);
    v("endWidth", endWidth_);
    v("widthCurve", widthCurve_);
    v("widthMultiplier", widthMultiplier_);
    v("colorGradient", colorGradient_);
  }

 protected:
  /// Draws a polyline whose points sit at the fractions `at` along the stroke.
  void DrawStroke(Renderer& r, std::span<const Vector2> points, std::span<const float> at, bool loop);

  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  AnimationCurve widthCurve_;
  float widthMultiplier_ = 1.0f;
  Gradient colorGradient_;

 private:
  std::vector<float> widths_;   // scratch
  std::vector<Color> colors_;
};

}  // namespace engine
