/*
 * Keeps an open line's points and passes them, with the offset, to the shape builder on each
 * build.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

void EdgeCollider2D::setPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(physics::ShapeBuilder& out) const { out.AddEdges(points_, offset()); }

}  // namespace engine
