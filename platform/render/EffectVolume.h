#pragma once
// A full-screen effect whose strength is its weight (0..1): a colour filter that multiplies the
// picture, a vignette that darkens toward the edges, and a colour laid over everything.
// A camera shows the volumes only while its effect layer is enabled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Renderer;

class EffectVolume : public Component {
 public:
  float weight() const { return weight_; }
  void setWeight(float w) { weight_ = Mathf::Clamp01(w); }
  Color colorFilter() const { return colorFilter_; }
  void setColorFilter(Color c) { colorFilter_ = c; }
  float vignetteIntensity() const { return vignetteIntensity_; }
  void setVignetteIntensity(float i) { vignetteIntensity_ = Mathf::Clamp01(i); }
  Color vignetteColor() const { return vignetteColor_; }
  void setVignetteColor(Color c) { vignetteColor_ = c; }
  /// How far in from the edges the vignette reaches, as a fraction of the half size.
  float vignetteSmoothness() const { return vignetteSmoothness_; }
  void setVignetteSmoothness(float s) { vignetteSmoothness_ = Mathf::Clamp01(s); }
  Color overlayColor() const { return overlayColor_; }
  void setOverlayColor(Color c) { overlayColor_ = c; }
  /// Volumes are drawn in order of priority, lowest first.
  int priority() const { return priority_; }
  void setPriority(int p) { priority_ = p; }

  /// Draws the effect over a rectangle of pixels (y down) at its weight.
  void DrawOver(Renderer& r, Rect pixels) const;

  template <class V>
  void Fields(V& v) {
    v("weight", weight_);
    v("priority", priority_);
    v("colorFilter", colorFilter_);
    v("vignetteIntensity", vignetteIntensity_);
    v("vignetteColor", vignetteColor_);
    v("vignetteSmoothness", vignetteSmoothness_);
    v("overlayColor", overlayColor_);
  }

 private:
  float weight_ = 1.0f;
  int priority_ = 0;
  Color colorFilter_ = Color::white();
  float vignetteIntensity_ = 0.0f;
  Color vignetteColor_ = Color::black();
  float vignetteSmoothness_ = 0.5f;
  Color overlayColor_ = Color::clear();
};

}  // namespace engine
