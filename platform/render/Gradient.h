#pragma once
// A colour gradient: colour keys and alpha keys over 0..1, blended linearly between keys.
// Without keys it is opaque white; one key is that value everywhere.
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct GradientColorKey {
  Color color = Color::white();
  float time = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("time", time);
  }
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("time", time);
  }
};

class Gradient {
 public:
  Gradient() = default;
  /// One colour (and its alpha) everywhere.
  static Gradient Constant(Color c);
  /// From `a` at 0 to `b` at 1.
  static Gradient Between(Color a, Color b);

  Color Evaluate(float time) const;
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  template <class V>
  void Fields(V& v) {
    v("colorKeys", colorKeys_);
    v("alphaKeys", alphaKeys_);
  }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
