#pragma once
// Clips everything under its object to its rectangle: what lies outside is neither drawn nor hit by
// pointers. A scroll rect's viewport carries one. Rotated masks clip to their screen bounds.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class RectTransform;

class RectMask2D : public Component {
 public:
  /// The clipping rectangle in screen space.
  Rect ClipRect() const;

  template <class V>
  void Fields(V&) {}
};

}  // namespace engine
