#pragma once
// The shared part of line and trail renderers: a width along the stroke (start and end widths,
// or a curve, times a multiplier) and a colour gradient along it, both over 0..1.
//
// A stroke may have several materials: it is drawn once per material, in order (later passes over
// earlier ones), each pass in the gradient times that material's colour and as wide as the stroke
// times the material's "widthScale" number (1 when it has none), so that a wide faint pass under a
// narrow bright one makes a glow.
#include <memory>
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

  /// Every material the stroke is drawn with, one pass each: the drawable's material first (a null
  /// one draws the plain stroke), then the further passes.
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;
  /// Replaces them all: the first becomes the drawable's material, each further one adds a pass.
  /// An empty list leaves one plain pass.
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// The material number that scales a pass's width.
  static constexpr const char* kWidthScale = "widthScale";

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
    v("extraMaterials", extraMaterials_);
  }

 protected:
  /// Draws a polyline whose points sit at the fractions `at` along the stroke.
  void DrawStroke(Renderer& r, std::span<const Vector2> points, std::span<const float> at, bool loop);

  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  AnimationCurve widthCurve_;
  float widthMultiplier_ = 1.0f;
  Gradient colorGradient_;
  std::vector<std::shared_ptr<Material>> extraMaterials_;  // the passes after the drawable's material

 private:
  void DrawPass(Renderer& r, std::span<const Vector2> points, std::span<const float> at, bool loop,
                const Material* material);
  std::vector<float> widths_;  // scratch
  std::vector<Color> colors_;
};

}  // namespace engine
