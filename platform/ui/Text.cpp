/*
 * Holds a text's style, reports changes that affect its measure to the layout, and hands measuring
 * and drawing to the renderer. Both go through Style, so the two agree on font settings.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace engine {

void Text::NoteMeasureChanged() { UiModule::NoteLayoutInputChange(); }

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  NoteMeasureChanged();
}

// A size that is not finite falls back to 14, since NaN would also defeat the equality check in
// Set.
void Text::setFontSize(float size) { Set(fontSize_, std::isfinite(size) ? std::max(size, 1.0f) : 14.0f); }

TextStyle Text::Style(Color color) const {
  TextStyle style;
  style.size = std::max(fontSize_, 1.0f);
  style.color = color;
  // The cast goes by number, so Alignment and TextAlign must keep matching values.
  style.align = static_cast<TextAlign>(static_cast<int>(alignment_));
  style.wrap = wrap_;
  style.bold = bold_;
  style.display = display_;
  style.lineSpacing = lineSpacing_;
  return style;
}

float Text::PreferredSize(int axis) const {
  RenderModule* rm = RenderModule::Current();
  const Renderer* r = rm ? rm->renderer() : nullptr;
  const RectTransform* rt = rectTransform();
  if (!r || !rt) return -1.0f;
  // Measured at the size it is drawn (glyphs do not scale exactly), in the element's units.
  const float pixelsPerUnit = std::max(std::abs(rt->lossyScale().x), 1e-3f);
  TextStyle style = Style(color());
  // Width is measured unwrapped, so it does not depend on the rectangle's current width; only the
  // height follows the wrapping.
  style.wrap = wrap_ && axis == 1;
  const Vector2 size = r->MeasureText(text_, style, pixelsPerUnit, rt->rect().width);
  return axis == 0 ? size.x : size.y;
}

void Text::Draw(Renderer& renderer, Color color) const {
  const RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  renderer.DrawText(text_, rt->rect(), Style(color));
}

}  // namespace engine
