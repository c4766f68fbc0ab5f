#pragma once
// A rectangle collider, centred on the object (plus offset), in the object's local axes.
#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void setSize(Vector2 value);

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("size", size_);
  }

 protected:
  void BuildShapes(physics::ShapeBuilder& out) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
