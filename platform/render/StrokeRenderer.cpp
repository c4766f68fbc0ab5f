#include "platform/render/StrokeRenderer.h"

#include "platform/render/Renderer.h"

namespace engine {

float StrokeRenderer::WidthAt(float t) const {
  float w = widthCurve_.empty() ? Mathf::Lerp(startWidth_, endWidth_, t) : widthCurve_.Evaluate(t);
  return std::max(0.0f, w * widthMultiplier_);
}

Color StrokeRenderer::ColorAt(float t) const { return colorGradient_.Evaluate(t) * materialColor(); }

void StrokeRenderer::DrawStroke(Renderer& r, std::span<const Vector2> points, std::span<const float> at, bool loop) {
  if (points.size() < 2) return;
  widths_.clear();
  colors_.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    float t = i < at.size() ? at[i] : 1.0f;
    widths_.push_back(WidthAt(t));
    colors_.push_back(ColorAt(t));
  }
  r.DrawPolyline(points, widths_, colors_, loop);
}

}  // namespace engine
