/*
 * Turns a polyline, with a fraction per point, into a width and a colour per point and hands them
 * to the renderer once for each material. Derived renderers supply the points through DrawStroke;
 * the width and gradient settings are shared by all passes, and only the material's tint and width
 * scale differ between them.
 */
#include "platform/render/StrokeRenderer.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace engine {

float StrokeRenderer::WidthAt(float t) const {
  float w = widthCurve_.empty() ? Mathf::Lerp(startWidth_, endWidth_, t) : widthCurve_.Evaluate(t);
  // A curve or multiplier may go negative; the width stops at 0.
  return std::max(0.0f, w * widthMultiplier_);
}

Color StrokeRenderer::ColorAt(float t) const { return colorGradient_.Evaluate(t) * materialColor(); }

std::vector<std::shared_ptr<Material>> StrokeRenderer::sharedMaterials() const {
  std::vector<std::shared_ptr<Material>> all{material_};
  all.insert(all.end(), extraMaterials_.begin(), extraMaterials_.end());
  return all;
}

void StrokeRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  setSharedMaterial(materials.empty() ? nullptr : materials.front());
  extraMaterials_.clear();
  if (materials.size() > 1) extraMaterials_.assign(materials.begin() + 1, materials.end());
}

void StrokeRenderer::DrawStroke(Renderer& r, std::span<const Vector2> points, std::span<const float> at, bool loop) {
  if (points.size() < 2) return;
  // The first pass runs even with a null material, while null further materials are skipped.
  DrawPass(r, points, at, loop, material_.get());
  for (const auto& extra : extraMaterials_)
    if (extra) DrawPass(r, points, at, loop, extra.get());
}

void StrokeRenderer::DrawPass(Renderer& r, std::span<const Vector2> points, std::span<const float> at, bool loop,
                              const Material* material) {
  const float widthScale = material ? std::max(0.0f, material->GetFloat(kWidthScale, 1.0f)) : 1.0f;
  const Color tint = material ? material->color() : Color::white();
  // The scratch lists are refilled by every pass and keep their capacity, so repeated strokes
  // seldom allocate.
  widths_.clear();
  colors_.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    // Points beyond the end of the fraction list count as the stroke's end.
    float t = i < at.size() ? at[i] : 1.0f;
    widths_.push_back(WidthAt(t) * widthScale);
    // ColorAt would not do here: it multiplies by the drawable's own material colour, which would
    // tint the further passes with the first material.
    colors_.push_back(colorGradient_.Evaluate(t) * tint);
  }
  r.DrawPolyline(points, widths_, colors_, loop);
}

}  // namespace engine
