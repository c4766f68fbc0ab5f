/*
 * Yields the world bounds of the object's rect transform as clip rectangle, or an empty one
 * without it.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"

namespace engine {

Rect RectMask2D::ClipRect() const {
  auto* rt = RectTransform::Of(transform());
  return rt ? rt->worldRect() : Rect{};
}

}  // namespace engine
