#pragma once
// A shape drawn along a spline: points in the object's local space joined by cubic curves (each
// point has a left and a right tangent; two zero tangents make a straight segment). A closed shape
// is filled (concave outlines too) and edged; an open one is only edged. BakeCollider hands the
// drawn outline to an edge collider on the same object, so the shape's ground is where it is drawn.
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"

namespace engine {

class Spline {
 public:
  struct Point {
    Vector2 position{};
    Vector2 leftTangent{};   // toward the previous point, relative to the position
    Vector2 rightTangent{};  // toward the next point, relative to the position
  };

  bool isOpenEnded = false;

  int GetPointCount() const { return static_cast<int>(points_.size()); }
  /// Out-of-range indices give the origin (logged).
  Vector2 GetPosition(int index) const;
  /// Out-of-range indices are ignored (logged); so are the setters below.
  void SetPosition(int index, Vector2 position);
  void SetLeftTangent(int index, Vector2 tangent);
  void SetRightTangent(int index, Vector2 tangent);
  Vector2 GetLeftTangent(int index) const;
  Vector2 GetRightTangent(int index) const;
  /// Inserts a point (with straight tangents) before `index`; index = count appends.
  void InsertPointAt(int index, Vector2 position);
  void RemovePointAt(int index);
  void Clear() { points_.clear(); }
  const std::vector<Point>& points() const { return points_; }

  /// The outline in local space: every point, and `detail` steps along each curved segment. A
  /// closed spline does not repeat its first point at the end.
  void Sample(int detail, std::vector<Vector2>& out) const;

 private:
  bool Has(int index, const char* what) const;
  std::vector<Point> points_;
};

class SpriteShapeController : public Drawable {
 public:
  Spline& spline() { return spline_; }
  const Spline& spline() const { return spline_; }
  Color fillColor{0.35f, 0.55f, 0.3f, 1.0f};
  Color edgeColor{0.2f, 0.35f, 0.15f, 1.0f};
  float edgeWidth = 0.15f;  // world units; 0 draws no edge
  int splineDetail = 8;     // steps per curved segment (1 to 64)

  void Draw(Renderer& r) override;
  /// The drawn outline, in local space, to the edge collider of this object (closed back to its
  /// start for a closed shape); nothing without one.
  void BakeCollider();

  /// The outline, in local space, as drawn.
  const std::vector<Vector2>& Outline();

  template <class V>
  void Fields(V& v) {
    Drawable::Fields(v);
    v("points", points_);
    v("leftTangents", left_);
    v("rightTangents", right_);
    v("isOpenEnded", spline_.isOpenEnded);
    v("fillColor", fillColor);
    v("edgeColor", edgeColor);
    v("edgeWidth", edgeWidth);
    v("splineDetail", splineDetail);
  }
  void Awake() override;

  /// Triangles (three points each) that fill a simple polygon of either winding; a polygon that
  /// crosses itself is filled as far as it can be cut into ears.
  static void Triangulate(const std::vector<Vector2>& polygon, std::vector<Vector2>& triangles);

 private:
  Spline spline_;
  std::vector<Vector2> points_, left_, right_;  // the data form of the spline, read once
  std::vector<Vector2> outline_, world_, triangles_;
  std::vector<float> widths_;
  std::vector<Color> colors_;
};

}  // namespace engine
