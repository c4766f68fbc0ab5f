/*
 * Stores the radius and emits one circle at the offset; a new radius calls ShapeChanged.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

void CircleCollider2D::setRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(physics::ShapeBuilder& out) const { out.AddCircle(offset(), radius_); }

}  // namespace engine
