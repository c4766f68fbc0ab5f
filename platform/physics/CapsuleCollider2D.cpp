/*
 * Stores a capsule's size and direction and emits one capsule, the direction passed as a flag that
 * is true for vertical; both setters call ShapeChanged.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

void CapsuleCollider2D::setSize(Vector2 value) {
  size_ = value;
  ShapeChanged();
}

void CapsuleCollider2D::setDirection(CapsuleDirection2D value) {
  direction_ = value;
  ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(physics::ShapeBuilder& out) const {
  out.AddCapsule(offset(), size_, direction_ == CapsuleDirection2D::Vertical);
}

}  // namespace engine
