/*
 * Stores the box's size and emits one box from it; resizing calls ShapeChanged.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider2D::setSize(Vector2 value) {
  size_ = value;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(physics::ShapeBuilder& out) const { out.AddBox(offset(), size_); }

}  // namespace engine
