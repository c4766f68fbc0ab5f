/*
 * Computes the move that brings a camera's centre or whole view back inside a polygon, and adds it
 * to the camera's state after the Body stage. Rectangles are solved directly per axis, while other
 * outlines are handled by repeatedly pushing view corners in. The move applied last is remembered
 * per virtual camera, because damping works from it.
 */
#include "platform/render/CameraConfiner.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxPasses = 12;

Vector2 NearestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 d = b - a;
  float len2 = d.sqrMagnitude();
  // A segment of zero length, as from a repeated corner, yields its start point instead of
  // dividing by zero.
  float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, d) / len2) : 0.0f;
  return a + d * t;
}
}  // namespace

// The four points form a box when each lies on an extreme x and an extreme y, so a diamond fails.
// `out` is written only on success.
bool CameraConfiner::IsRectangle(Rect& out) const {
  if (points_.size() != 4) return false;
  float xs[2] = {points_[0].x, points_[0].x}, ys[2] = {points_[0].y, points_[0].y};
  for (Vector2 p : points_) {
    xs[0] = std::min(xs[0], p.x);
    xs[1] = std::max(xs[1], p.x);
    ys[0] = std::min(ys[0], p.y);
    ys[1] = std::max(ys[1], p.y);
  }
  for (Vector2 p : points_) {
    bool onX = std::abs(p.x - xs[0]) < 1e-5f || std::abs(p.x - xs[1]) < 1e-5f;
    bool onY = std::abs(p.y - ys[0]) < 1e-5f || std::abs(p.y - ys[1]) < 1e-5f;
    if (!onX || !onY) return false;
  }
  out = Rect(xs[0], ys[0], xs[1] - xs[0], ys[1] - ys[0]);
  return true;
}

Vector2 CameraConfiner::ConfinePoint(Vector2 p) const {
  if (!IsValid()) return {};
  // Inside (even-odd rule)?
  bool inside = false;
  for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
    const Vector2 &a = points_[i], &b = points_[j];
    // Counts the edges crossed to the right of the point. The first test also rules out horizontal
    // edges, so the division never has a zero divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  if (inside) return {};
  Vector2 best = points_[0];
  float bestDistance = Mathf::Infinity;
  for (size_t i = 0; i < points_.size(); ++i) {
    Vector2 q = NearestOnSegment(p, points_[i], points_[(i + 1) % points_.size()]);
    float d = (q - p).sqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best - p;
}

Vector2 CameraConfiner::ConfineView(Vector2 center, Vector2 half) const {
  Rect box;
  if (IsRectangle(box)) {
    auto axis = [](float c, float h, float lo, float hi) {
      if (2 * h >= hi - lo) return (lo + hi) / 2;  // wider than the bounds: centred
      // For bounds 0 to 20 and half-width 5 the centre may lie from 5 to 15, so 18 becomes 15, a
      // move of -3.
      return std::clamp(c, lo + h, hi - h);
    };
    return Vector2(axis(center.x, half.x, box.x, box.xMax()), axis(center.y, half.y, box.y, box.yMax())) - center;
  }
  // A general outline: push the view's corners in, one at a time, a bounded number of passes.
  Vector2 p = center, moved{};
  const Vector2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  // Each pass moves the view by the first corner found outside, which can push another corner out,
  // hence the repeats. The loop stops when all four are in, or at the limit if the view cannot
  // fit.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    Vector2 step{};
    for (Vector2 c : corners) {
      step = ConfinePoint(p + Vector2::Scale(c, half));
      if (step.sqrMagnitude() > 1e-10f) break;
    }
    if (step.sqrMagnitude() <= 1e-10f) break;
    p += step;
    moved += step;
  }
  return moved;
}

void CameraConfiner::PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                               float deltaTime) {
  if (stage != CameraStage::Body || !IsValid()) return;
  Vector2 position = state.finalPosition();
  Vector2 displacement;
  if (confineScreenEdges_) {
    float h = state.lens.orthographicSize;
    displacement = ConfineView(position, {h * state.aspect, h});
  } else {
    displacement = ConfinePoint(position);
  }
  Extra& extra = GetExtraState<Extra>(camera);
  // Damps the change since the last update, not the whole move, so a steady correction is held in
  // full. A negative deltaTime skips this and applies the move at once.
  if (deltaTime >= 0.0f && damping_ > 0.0f) {
    displacement =
        extra.previousDisplacement + Damper::Damp(displacement - extra.previousDisplacement, damping_, deltaTime);
  }
  extra.previousDisplacement = displacement;
  extra.displacement = displacement.magnitude();
  // Added rather than assigned, to keep corrections that are already in the state.
  state.positionCorrection += displacement;
}

bool CameraConfiner::CameraWasDisplaced(const VirtualCamera& camera) {
  return GetExtraState<Extra>(camera).displacement > 0.0f;
}

}  // namespace engine
