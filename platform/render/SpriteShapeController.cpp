/*
 * Turns spline points into an outline, and that into a filled and edged drawing or a list of
 * collider points. Awake moves the loaded point and tangent lists into the spline; from then on
 * Outline samples the spline afresh for both Draw and BakeCollider, so they follow the same curve.
 * Draw therefore picks up spline edits by itself, while BakeCollider has to be called again after
 * them. The outline, world, triangle, width and colour vectors are buffers refilled on each use.
 */
#include "platform/render/SpriteShapeController.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Renderer.h"

namespace engine {

// --- Spline ---

bool Spline::Has(int index, const char* what) const {
  if (index >= 0 && index < GetPointCount()) return true;
  Log::Warning(std::string("Spline: ") + what + ": no point " + std::to_string(index) + " of " +
               std::to_string(GetPointCount()));
  return false;
}

Vector2 Spline::GetPosition(int index) const {
  return Has(index, "GetPosition") ? points_[static_cast<size_t>(index)].position : Vector2{};
}
Vector2 Spline::GetLeftTangent(int index) const {
  return Has(index, "GetLeftTangent") ? points_[static_cast<size_t>(index)].leftTangent : Vector2{};
}
Vector2 Spline::GetRightTangent(int index) const {
  return Has(index, "GetRightTangent") ? points_[static_cast<size_t>(index)].rightTangent : Vector2{};
}
void Spline::SetPosition(int index, Vector2 position) {
  if (Has(index, "SetPosition")) points_[static_cast<size_t>(index)].position = position;
}
void Spline::SetLeftTangent(int index, Vector2 tangent) {
  if (Has(index, "SetLeftTangent")) points_[static_cast<size_t>(index)].leftTangent = tangent;
}
void Spline::SetRightTangent(int index, Vector2 tangent) {
  if (Has(index, "SetRightTangent")) points_[static_cast<size_t>(index)].rightTangent = tangent;
}

void Spline::InsertPointAt(int index, Vector2 position) {
  if (index < 0 || index > GetPointCount()) {
    Log::Warning("Spline: InsertPointAt: no place " + std::to_string(index) + " among " +
                 std::to_string(GetPointCount()));
    return;
  }
  points_.insert(points_.begin() + index, Point{position, {}, {}});
}

void Spline::RemovePointAt(int index) {
  if (Has(index, "RemovePointAt")) points_.erase(points_.begin() + index);
}

void Spline::Sample(int detail, std::vector<Vector2>& out) const {
  out.clear();
  const size_t n = points_.size();
  if (n == 0) return;
  detail = std::clamp(detail, 1, 64);
  // A closed spline of 4 points has 4 segments, the last running from point 3 back to point 0; an
  // open one has 3. Two points give a single segment even when closed, and one point gives none.
  const size_t segments = isOpenEnded || n < 3 ? n - 1 : n;
  out.push_back(points_[0].position);
  for (size_t s = 0; s < segments; ++s) {
    const Point& a = points_[s];
    const Point& b = points_[(s + 1) % n];
    const bool last = s + 1 == segments;
    // The closing segment leaves out its end, which was pushed first of all: 4 points joined by
    // curves at detail 8 give 1 + 8 + 8 + 8 + 7 = 32 samples.
    const bool closesLoop = last && (s + 1) % n == 0;
    if (a.rightTangent == Vector2{} && b.leftTangent == Vector2{}) {
      if (!closesLoop) out.push_back(b.position);
      continue;
    }
    // A cubic Bezier from a to b with the two tangents as its inner handles.
    const Vector2 p0 = a.position, p1 = a.position + a.rightTangent, p2 = b.position + b.leftTangent, p3 = b.position;
    for (int k = 1; k <= detail; ++k) {
      if (closesLoop && k == detail) break;
      const float t = static_cast<float>(k) / static_cast<float>(detail), u = 1 - t;
      out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
  }
}

// --- SpriteShapeController ---

void SpriteShapeController::Awake() {
  if (points_.empty()) return;
  spline_.Clear();
  for (size_t i = 0; i < points_.size(); ++i) {
    spline_.InsertPointAt(static_cast<int>(i), points_[i]);
    // Inserting gives zero tangents, so these are set afterwards; where a tangent list is shorter
    // than the points, the rest keep zero.
    if (i < left_.size()) spline_.SetLeftTangent(static_cast<int>(i), left_[i]);
    if (i < right_.size()) spline_.SetRightTangent(static_cast<int>(i), right_[i]);
  }
  // Emptied so that another Awake returns early and leaves later changes to the spline alone.
  points_.clear();
}

const std::vector<Vector2>& SpriteShapeController::Outline() {
  spline_.Sample(splineDetail, outline_);
  return outline_;
}

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise order with y up: the square (0,0), (1,0), (1,1),
// (0,1) gives 1, and the reverse order gives -1.
float SignedArea(const std::vector<Vector2>& p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// Needs a, b, c in counter-clockwise order; a point on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

void SpriteShapeController::Triangulate(const std::vector<Vector2>& polygon, std::vector<Vector2>& triangles) {
  // The two vectors must be distinct, since the output is emptied before the input is read.
  triangles.clear();
  if (polygon.size() < 3) return;
  // Ear clipping over the polygon turned counter-clockwise.
  std::vector<size_t> left(polygon.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  if (SignedArea(polygon) < 0) std::reverse(left.begin(), left.end());
  // Corners turned down in a row: once a whole round yields no ear the loop ends, and if more than
  // three corners remain they stay unfilled.
  size_t misses = 0;
  for (size_t i = 0; left.size() > 3 && misses < left.size();) {
    const size_t n = left.size();
    const Vector2 a = polygon[left[(i + n - 1) % n]], b = polygon[left[i % n]], c = polygon[left[(i + 1) % n]];
    bool ear = Cross(a, b, c) > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      const size_t other = left[k];
      if (other == left[(i + n - 1) % n] || other == left[i % n] || other == left[(i + 1) % n]) continue;
      const Vector2 p = polygon[other];
      // A separate vertex at the same position as a corner would count as inside and block the
      // ear, so it is passed over.
      if (p == a || p == b || p == c) continue;
      if (InTriangle(p, a, b, c)) ear = false;
    }
    if (!ear) {
      i = (i + 1) % n;
      ++misses;
      continue;
    }
    triangles.insert(triangles.end(), {a, b, c});
    // After the cut, i already names the next corner, so it is reset only when it has run off the
    // end.
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
    if (i >= left.size()) i = 0;
    misses = 0;
  }
  if (left.size() == 3) triangles.insert(triangles.end(), {polygon[left[0]], polygon[left[1]], polygon[left[2]]});
}

void SpriteShapeController::Draw(Renderer& r) {
  const std::vector<Vector2>& outline = Outline();
  if (outline.size() < 2) return;
  const Matrix2D m = transform()->localToWorldMatrix();
  world_.clear();
  // Points are transformed here, so edgeWidth stays in world units and does not grow with the
  // object's scale.
  for (Vector2 p : outline) world_.push_back(m.MultiplyPoint(p));
  const Color tint = materialColor();
  // A closed spline of two points with zero tangents yields only two outline points, so it is
  // drawn as an unfilled line.
  const bool closed = !spline_.isOpenEnded && world_.size() >= 3;
  if (closed) {
    Triangulate(world_, triangles_);
    colors_.assign(1, fillColor * tint);
    r.FillTriangles(triangles_, colors_);
  }
  if (edgeWidth > 0) {
    widths_.assign(1, edgeWidth);
    colors_.assign(1, edgeColor * tint);
    r.DrawPolyline(world_, widths_, colors_, closed);
  }
}

void SpriteShapeController::BakeCollider() {
  EdgeCollider2D* edge = GetComponent<EdgeCollider2D>();
  if (!edge) return;
  std::vector<Vector2> points = Outline();
  // The outline omits the return to its start, so four straight sides need a fifth point here to
  // close the collider.
  if (!spline_.isOpenEnded && points.size() >= 3) points.push_back(points.front());
  edge->setPoints(std::move(points));
}

}  // namespace engine
