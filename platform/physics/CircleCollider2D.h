#pragma once
// A circle collider. Under a non-uniform scale it keeps round, with the larger scale.
#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float value);

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("radius", radius_);
  }

 protected:
  void BuildShapes(physics::ShapeBuilder& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
