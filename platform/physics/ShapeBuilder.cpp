/*
 * Fills the builder's polygon, circle and edge lists, mapping each outline through the
 * collider-to-body matrix first. Solid pieces with corners end in AddConvex, which takes the hull
 * before handing it to Box2D, so the point order and a mirroring matrix do not matter there.
 * Concave or many-cornered outlines are cut by Triangulate and their triangles take the same path.
 * Round shapes and edges bypass the hull and check their own limits. Rejected input adds to the
 * skipped count instead of failing, so a caller reads the lists and the count after its Add calls.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Box2DConvert.h"

namespace engine::physics {
namespace {

// Points closer than this are one point. Larger than Box2D's own welding distance, so that a hull
// made here keeps all its points inside Box2D.
constexpr float kWeldDistance = b2_linearSlop;
// Pieces with less area than this are left out (Box2D asserts on near-zero areas).
constexpr float kMinArea = 1.0e-6f;
// The least radius a circle or a capsule end may have after scaling; smaller ones are skipped.
constexpr float kMinRadius = 1.0e-4f;
constexpr float kMaxCoordinate = 1.0e6f;

// False for NaN, infinity and coordinates at or beyond kMaxCoordinate on either side of zero.
bool Usable(const b2Vec2& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < kMaxCoordinate && std::abs(p.y) < kMaxCoordinate;
}

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a. For
// (0,0), (1,0), (0,1) it is 1; with the last two swapped it is -1.
float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum over the closed outline: positive for counter-clockwise points, negative for
// clockwise ones.
float SignedArea(const std::vector<b2Vec2>& pts) {
  float area = 0.0f;
  for (size_t i = 0, n = pts.size(); i < n; ++i) {
    const b2Vec2& a = pts[i];
    const b2Vec2& b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

// Every corner must turn the same way, whichever way that is, so a mirrored outline passes too.
// Nearly flat corners have no say, and an outline with nothing but flat corners is not convex.
bool IsConvex(const std::vector<b2Vec2>& pts) {
  const size_t n = pts.size();
  if (n < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
    if (std::abs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return sign != 0;
}

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so Triangulate refuses an
// ear that another corner merely touches.
bool InsideTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

b2Vec2 ShapeBuilder::Map(Vector2 p) const { return ToB2(m_.MultiplyPoint(p)); }

std::vector<b2Vec2> ShapeBuilder::ConvexHull(std::vector<b2Vec2> points) {
  // Merge close points first.
  std::vector<b2Vec2> unique;
  for (const b2Vec2& p : points) {
    bool close = false;
    for (const b2Vec2& q : unique)
      if (b2DistanceSquared(p, q) < kWeldDistance * kWeldDistance) close = true;
    if (!close) unique.push_back(p);
  }
  if (unique.size() < 3) return {};
  std::sort(unique.begin(), unique.end(),
            [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Andrew's monotone chain; collinear points are dropped (cross <= 0).
  std::vector<b2Vec2> hull(unique.size() * 2);
  size_t k = 0;
  for (const b2Vec2& p : unique) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // The upper chain starts at the point before the rightmost one. The bound `lower` keeps its
  // popping from eating into the finished lower chain.
  for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
    const b2Vec2& p = unique[i];
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // The upper chain ends on the point the lower one began with, so the repeated last entry goes.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

std::vector<std::vector<b2Vec2>> ShapeBuilder::Triangulate(std::vector<b2Vec2> outline) {
  std::vector<std::vector<b2Vec2>> triangles;
  if (outline.size() < 3) return triangles;
  // The ear test below takes a positive cross product as a convex corner, which holds only for
  // counter-clockwise order.
  if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
  std::vector<size_t> idx(outline.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Each pass cuts one ear; a pass that finds none means the outline crosses itself: stop there.
  while (idx.size() > 3) {
    bool cut = false;
    const size_t n = idx.size();
    for (size_t i = 0; i < n && !cut; ++i) {
      const b2Vec2& a = outline[idx[(i + n - 1) % n]];
      const b2Vec2& b = outline[idx[i]];
      const b2Vec2& c = outline[idx[(i + 1) % n]];
      if (Cross(a, b, c) <= 0.0f) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        if (InsideTriangle(outline[idx[j]], a, b, c)) empty = false;
      }
      if (!empty) continue;
      triangles.push_back({a, b, c});
      // Only the index goes; the outline stays whole, so the corner references remain good.
      idx.erase(idx.begin() + static_cast<long>(i));
      cut = true;
    }
    if (!cut) return triangles;
  }
  triangles.push_back({outline[idx[0]], outline[idx[1]], outline[idx[2]]});
  return triangles;
}

// Adds one polygon, or a fan of them when the hull has too many corners for Box2D. One unusable
// point drops the whole piece, counted once.
void ShapeBuilder::AddConvex(const std::vector<b2Vec2>& bodyPoints) {
  for (const b2Vec2& p : bodyPoints) {
    if (!Usable(p)) {
      ++skipped;
      return;
    }
  }
  std::vector<b2Vec2> hull = ConvexHull(bodyPoints);
  if (hull.size() < 3 || SignedArea(hull) < kMinArea) {
    ++skipped;
    return;
  }
  // The recursion goes one level deep, since each piece has three points. A hull of 10 corners
  // gives 8 triangles, and slivers among them are skipped one by one.
  if (hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
    // A fan of the hull: every piece is convex.
    for (size_t i = 1; i + 1 < hull.size(); ++i) AddConvex({hull[0], hull[i], hull[i + 1]});
    return;
  }
  b2PolygonShape shape;
  shape.Set(hull.data(), static_cast<int32>(hull.size()));
  polygons.push_back(shape);
}

void ShapeBuilder::AddBox(Vector2 center, Vector2 size) {
  Vector2 h = size * 0.5f;
  AddConvex({Map(center + Vector2{-h.x, -h.y}), Map(center + Vector2{h.x, -h.y}), Map(center + Vector2{h.x, h.y}),
             Map(center + Vector2{-h.x, h.y})});
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
  // Box2D has no ellipses, so the longer matrix axis sets the radius: with scale 2 by 3, a radius
  // of 0.5 becomes 1.5.
  float scale = std::max(Vector2{m_.a, m_.b}.magnitude(), Vector2{m_.c, m_.d}.magnitude());
  float r = std::abs(radius) * scale;
  b2Vec2 c = Map(center);
  if (!Usable(c) || !std::isfinite(r) || r < kMinRadius || r > kMaxCoordinate) {
    ++skipped;
    return;
  }
  b2CircleShape shape;
  shape.m_p = c;
  shape.m_radius = r;
  circles.push_back(shape);
}

void ShapeBuilder::AddCapsule(Vector2 center, Vector2 size, bool vertical) {
  // Work in the scaled collider space, then rotate, mirror and place through the matrix's
  // normalised axes, so that the round ends stay round under a non-uniform scale.
  Vector2 ax{m_.a, m_.b}, ay{m_.c, m_.d};
  float sx = ax.magnitude(), sy = ay.magnitude();
  // Written as a negated comparison so that a NaN scale is refused too; it also guards the
  // divisions below.
  if (!(sx > 1e-6f) || !(sy > 1e-6f)) {
    ++skipped;
    return;
  }
  Vector2 ux = ax / sx, uy = ay / sy;
  Vector2 origin{m_.tx, m_.ty};
  auto place = [&](Vector2 q) { return ToB2(origin + ux * q.x + uy * q.y); };
  Vector2 c{center.x * sx, center.y * sy};
  float w = std::abs(size.x) * sx, h = std::abs(size.y) * sy;
  float r = (vertical ? w : h) * 0.5f;
  // Half the distance between the end centres. A vertical capsule of 1 by 3 has r 0.5 and half 1;
  // one of 2 by 1 has half 0 and becomes a single circle of radius 1.
  float half = std::max((vertical ? h : w) * 0.5f - r, 0.0f);
  Vector2 along = vertical ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
  Vector2 across = vertical ? Vector2{1.0f, 0.0f} : Vector2{0.0f, 1.0f};
  if (!(r >= kMinRadius) || !std::isfinite(r) || r > kMaxCoordinate) {
    ++skipped;
    return;
  }
  for (float s : {-1.0f, 1.0f}) {
    if (half <= 0.0f && s > 0.0f) break;  // no straight part: one circle
    b2CircleShape end;
    end.m_p = place(c + along * (half * s));
    end.m_radius = r;
    if (!Usable(end.m_p)) {
      ++skipped;
      return;
    }
    circles.push_back(end);
  }
  // The box between the end centres. With a shorter straight part its corners would be welded
  // together, and the two circles nearly coincide anyway.
  if (half > kWeldDistance) {
    AddConvex({place(c - along * half - across * r), place(c - along * half + across * r),
               place(c + along * half + across * r), place(c + along * half - across * r)});
  }
}

void ShapeBuilder::AddPolygon(const std::vector<Vector2>& points, Vector2 offset) {
  if (points.size() < 3) {
    // An empty outline is no piece at all, so it is not counted; one or two points are.
    if (!points.empty()) ++skipped;
    return;
  }
  std::vector<b2Vec2> mapped;
  mapped.reserve(points.size());
  for (Vector2 p : points) mapped.push_back(Map(p + offset));
  if (points.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(mapped)) {
    AddConvex(mapped);
    return;
  }
  auto triangles = Triangulate(mapped);
  // A full cut of n points gives n - 2 triangles: 6 points need 4, so 3 triangles count one skip.
  // The triangles that were cut are still added.
  if (triangles.size() + 2 < mapped.size()) ++skipped;  // the outline crossed itself somewhere
  for (const auto& t : triangles) AddConvex(t);
}

// Joins neighbouring points only; the last is not linked back to the first. Fewer than two points
// add nothing.
void ShapeBuilder::AddEdges(const std::vector<Vector2>& points, Vector2 offset) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    b2Vec2 a = Map(points[i] + offset), b = Map(points[i + 1] + offset);
    if (!Usable(a) || !Usable(b) || b2DistanceSquared(a, b) < kWeldDistance * kWeldDistance) {
      ++skipped;
      continue;
    }
    b2EdgeShape edge;
    edge.SetTwoSided(a, b);
    edges.push_back(edge);
  }
}

}  // namespace engine::physics
