/*
 * Paints up to three layers over a pixel rectangle: a multiplied colour filter, a vignette built
 * as a ring of quads, and a flat overlay, with the clamped weight scaling all three. The
 * renderer's space and blend mode are saved first and put back at the end, so the caller's drawing
 * can go on as before.
 */
#include "platform/render/EffectVolume.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

void EffectVolume::DrawOver(Renderer& r, Rect px) const {
  float w = Mathf::Clamp01(weight_);
  if (w <= 0.0f || px.width <= 0 || px.height <= 0) return;
  Matrix2D space = r.space();
  bool yUp = r.spaceYUp();
  BlendMode blend = r.blendMode();
  r.SetScreenSpace();

  // Fading starts from white because multiplying by white changes nothing: a black filter at
  // weight 0.5 becomes mid grey and halves the picture.
  Color filter = Color::Lerp(Color::white(), colorFilter_, w);
  if (filter != Color::white()) {
    r.SetBlendMode(BlendMode::Multiply);
    r.FillRect(px, filter.WithAlpha(1.0f));
    r.SetBlendMode(BlendMode::Alpha);
  }

  float strength = vignetteIntensity_ * w;
  if (strength > 0.0f) {
    // A ring from an inner ellipse (clear) out to the rectangle's edge (the vignette colour).
    Vector2 c = px.center();
    float hw = px.width / 2, hh = px.height / 2;
    // Smoothness 0.5 puts the inner ellipse at half the half size; the floor of 0.05 keeps the
    // ring from losing its width.
    float inner = 1.0f - std::max(0.05f, vignetteSmoothness_);
    std::vector<float> angles;
    const int n = 64;
    for (int i = 0; i < n; ++i) angles.push_back(2.0f * Mathf::PI * i / n);
    float corner = std::atan2(hh, hw);  // the corners, so that the outer edge follows the rectangle
    for (float a : {corner, Mathf::PI - corner, Mathf::PI + corner, 2 * Mathf::PI - corner}) angles.push_back(a);
    std::sort(angles.begin(), angles.end());
    auto outerAt = [&](float a) {
      float cs = std::cos(a), sn = std::sin(a);
      // The ray stops at the side it meets first; 1e9 replaces the distance to a side it runs
      // parallel to, which would divide by zero.
      float t =
          std::min(std::abs(cs) > 1e-6f ? hw / std::abs(cs) : 1e9f, std::abs(sn) > 1e-6f ? hh / std::abs(sn) : 1e9f);
      return c + Vector2(cs, sn) * t;
    };
    auto innerAt = [&](float a) { return c + Vector2(std::cos(a) * hw * inner, std::sin(a) * hh * inner); };
    Color edge = vignetteColor_.WithAlpha(vignetteColor_.a * strength);
    Color clear = vignetteColor_.WithAlpha(0.0f);
    for (size_t i = 0; i < angles.size(); ++i) {
      float a0 = angles[i], a1 = angles[(i + 1) % angles.size()];
      Vector2 q[4] = {innerAt(a0), innerAt(a1), outerAt(a1), outerAt(a0)};
      Color cols[4] = {clear, clear, edge, edge};
      r.FillQuad(q, cols);
    }
  }

  if (overlayColor_.a > 0.0f) r.FillRect(px, overlayColor_.WithAlpha(overlayColor_.a * w));
  r.SetBlendMode(blend);
  r.SetSpace(space, yUp);
}

}  // namespace engine
