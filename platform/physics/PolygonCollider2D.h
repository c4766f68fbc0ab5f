#pragma once
// A polygon collider: one closed outline of points in the object's local space (plus offset). The
// outline may be concave; it is cut into convex pieces.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void setPoints(std::vector<Vector2> value);

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("points", points_);
  }

 protected:
  void BuildShapes(physics::ShapeBuilder& out) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace engine
