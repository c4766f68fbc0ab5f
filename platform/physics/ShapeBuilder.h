#pragma once
// Turns a collider's local geometry into Box2D shapes in its body's coordinates. The matrix from the
// collider's space to the body's carries offset, rotation, scale and mirroring. Pieces that Box2D
// cannot take (too small, degenerate, not finite) are left out and counted.
#include <box2d/box2d.h>

#include <vector>

#include "platform/core/Transform.h"

namespace engine::physics {

class ShapeBuilder {
 public:
  explicit ShapeBuilder(const Matrix2D& colliderToBody) : m_(colliderToBody) {}

  void AddBox(Vector2 center, Vector2 size);
  void AddCircle(Vector2 center, float radius);
  void AddCapsule(Vector2 center, Vector2 size, bool vertical);
  /// A closed outline (`offset` added to every point); concave outlines are cut into triangles.
  void AddPolygon(const std::vector<Vector2>& points, Vector2 offset);
  /// An open line through the points (`offset` added), as two-sided edges.
  void AddEdges(const std::vector<Vector2>& points, Vector2 offset);

  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  std::vector<b2EdgeShape> edges;
  int skipped = 0;  // pieces left out

  /// Convex hull of `points` (counter-clockwise, close points merged, collinear points dropped).
  static std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> points);
  /// Cuts a simple polygon into triangles (ear clipping). Returns what it could cut.
  static std::vector<std::vector<b2Vec2>> Triangulate(std::vector<b2Vec2> outline);

 private:
  b2Vec2 Map(Vector2 p) const;
  /// Adds one convex piece given in body coordinates.
  void AddConvex(const std::vector<b2Vec2>& bodyPoints);
  Matrix2D m_;
};

}  // namespace engine::physics
