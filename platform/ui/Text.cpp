#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Text::setFontSize(float size) { fontSize_ = std::isfinite(size) ? std::max(size, 1.0f) : 14.0f; }

float Text::PreferredSize(int axis) const {
  RenderModule* rm = RenderModule::Current();
  Renderer* r = rm ? rm->renderer() : nullptr;
  const RectTransform* rt = rectTransform();
  if (!r || !rt) return -1.0f;
  // Measured at the size it is drawn (glyphs do not scale exactly), in the element's units.
  const float scale = std::max(std::abs(rt->lossyScale().x), 1e-3f);
  const Matrix2D savedSpace = r->space();
  const bool savedYUp = r->spaceYUp();
  r->SetSpace(Matrix2D::TRS({}, 0.0f, {scale, scale}), true);
  TextStyle style;
  style.size = fontSize_;
  style.bold = bold_;
  style.wrap = wrap_ && axis == 1;
  style.lineSpacing = lineSpacing_;
  const TextLayout layout = r->LayoutText(text_, style, style.wrap ? rt->rect().width : 0.0f);
  r->SetSpace(savedSpace, savedYUp);
  return axis == 0 ? layout.width : layout.height;
}

void Text::Draw(Renderer& renderer, Color color) const {
  const RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  TextStyle style;
  style.size = std::max(fontSize_, 1.0f);
  style.color = color;
  style.align = static_cast<TextAlign>(static_cast<int>(alignment_));
  style.wrap = wrap_;
  style.bold = bold_;
  style.lineSpacing = lineSpacing_;
  renderer.DrawText(text_, rt->rect(), style);
}

}  // namespace engine
