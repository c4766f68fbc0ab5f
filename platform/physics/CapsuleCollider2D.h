#pragma once
// A capsule collider: a box of `size` with round ends along its `direction`.
#include "platform/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void setSize(Vector2 value);
  CapsuleDirection2D direction() const { return direction_; }
  void setDirection(CapsuleDirection2D value);

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("size", size_);
    v("direction", direction_);
  }

 protected:
  void BuildShapes(physics::ShapeBuilder& out) const override;

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
