/*
 * Looks up a graphic's rectangle and canvas from its place in the hierarchy on each call, and
 * gives derived graphics a default hit test and a default fill to override.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::Draw(Renderer& renderer, Color color) const {
  // Without a rect transform there is no area to fill, so nothing is drawn.
  if (const RectTransform* rt = rectTransform()) renderer.FillRect(rt->rect(), color);
}

}  // namespace engine
