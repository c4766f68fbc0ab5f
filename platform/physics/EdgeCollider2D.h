#pragma once
// An edge collider: an open line through points in the object's local space (plus offset). Both
// sides collide. Edges contain no area, so point queries never find them.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  /// At least two points make an edge; fewer (as at creation) leave the collider without shapes.
  void setPoints(std::vector<Vector2> value);
  int pointCount() const { return static_cast<int>(points_.size()); }
  int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("points", points_);
  }

 protected:
  void BuildShapes(physics::ShapeBuilder& out) const override;

 private:
  std::vector<Vector2> points_;  // none at first: data lists are appended to it
};

}  // namespace engine
