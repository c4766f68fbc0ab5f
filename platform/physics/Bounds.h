#pragma once
// An axis-aligned box in world space (the extent of a collider).
#include "platform/core/Math.h"

namespace engine {

struct Bounds {
  Vector2 center;
  Vector2 size;

  Vector2 extents() const { return size * 0.5f; }
  Vector2 min() const { return center - extents(); }
  Vector2 max() const { return center + extents(); }
  bool Contains(Vector2 p) const {
    Vector2 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
  static Bounds FromMinMax(Vector2 lo, Vector2 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

}  // namespace engine
