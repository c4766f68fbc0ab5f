/*
 * Stores the outline, reports each replacement through ShapeChanged, and hands points and offset
 * to the shape builder.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

void PolygonCollider2D::setPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(physics::ShapeBuilder& out) const { out.AddPolygon(points_, offset()); }

}  // namespace engine
