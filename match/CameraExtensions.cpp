/*
 * Adjusts a virtual camera's state through three extensions whose corrections are applied at the
 * Body stage. One lowers the view while the local player is low, one eases the lens size between
 * updates, and one finds the move that brings the view back inside a polygon. What must last
 * between updates sits in a State kept for each camera, while the eased size is also published in
 * targetSize for the confiner to read. The confiner's geometry is built on first use and kept
 * until InvalidatePathCache.
 */
#include "match/CameraExtensions.h"

#include <cmath>
#include <limits>

#include "fighters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/VirtualCamera.h"

namespace Brawler::Matches {

using engine::CameraStage;
using engine::CameraState;
using engine::Vector2;

void CameraLookDown::PostPipelineStageCallback(engine::VirtualCamera& camera, CameraStage stage, CameraState& state,
                                               float /*deltaTime*/) {
  State& extra = GetExtraState<State>(camera);
  if (Person::Player::LocalPlayerInstance && !rb) {
    rb = Person::Player::LocalPlayerInstance->GetComponent<engine::Rigidbody2D>();
    extra.m_previousFramePos = state.rawPosition;
    extra.prevDeltaY = 0.0f;
  }
  if (stage != CameraStage::Body || !rb) return;
  // With the defaults, a fighter at y -1 or lower gives the goal -2; from 0 the offset goes to
  // -0.1, then -0.195, a twentieth of the remaining gap at each Body stage.
  const float goal = rb->transform()->position().y > yToCheck ? 0.0f : -maxDownOffset;
  extra.prevDeltaY = engine::Mathf::Lerp(extra.prevDeltaY, goal, lerpSpeed);
  state.positionCorrection += Vector2(0.0f, extra.prevDeltaY);
}

void CameraSmoothZoom::PostPipelineStageCallback(engine::VirtualCamera& camera, CameraStage stage, CameraState& state,
                                                 float deltaTime) {
  State& extra = GetExtraState<State>(camera);
  if (deltaTime < 0.0f) {
    // A negative deltaTime marks an update with no earlier frame to ease from, so the lens size is
    // taken over whole, at whichever stage this runs.
    targetSize = extra.m_previousFrameSize = state.lens.orthographicSize;
    return;
  }
  if (stage != CameraStage::Body) return;
  // Eases from the last result, not from the lens: 5 before and 7 wanted gives 5.2 at a speed of
  // 0.1.
  const float size = engine::Mathf::Lerp(extra.m_previousFrameSize, state.lens.orthographicSize, lerpSpeed);
  state.lens.orthographicSize = size;
  extra.m_previousFrameSize = targetSize = size;
}

bool CameraCustomConfiner::IsValid() const { return m_ConfineMode == Mode::Confine2D && m_BoundingShape2D; }

bool CameraCustomConfiner::CameraWasDisplaced(const engine::VirtualCamera& camera) {
  return GetExtraState<State>(camera).confinerDisplacement > 0.0f;
}

bool CameraCustomConfiner::BuildCache() {
  if (m_pathCache.empty()) {
    auto* polygon = dynamic_cast<engine::PolygonCollider2D*>(m_BoundingShape2D.get());
    if (!polygon || polygon->points().size() < 3) return false;
    std::vector<Vector2> path;
    // The points are stored in world space, so a shape that moves or changes later needs
    // InvalidatePathCache to be seen.
    for (Vector2 p : polygon->points()) path.push_back(polygon->transform()->TransformPoint(p + polygon->offset()));
    m_pathCache.push_back(std::move(path));
  }
  if (sides_.size() != m_pathCache.size()) {
    sides_.clear();
    for (const auto& path : m_pathCache) {
      std::vector<Side> sides;
      for (size_t i = 0, n = path.size(); i < n; ++i) {
        const Vector2 a = path[i], next = path[(i + 1) % n], prev = path[(i + n - 1) % n];
        const Vector2 toNext = next - a;
        sides.push_back({a, toNext, Vector2::Dot(toNext, toNext), prev.y, prev - a});
      }
      sides_.push_back(std::move(sides));
    }
  }
  return true;
}

Vector2 CameraCustomConfiner::ConfinePoint(Vector2 p) {
  // Without a polygon of at least three points there is nothing to confine to, and the zero move
  // leaves the camera alone.
  if ((sides_.empty() || sides_.size() != m_pathCache.size()) && !BuildCache()) return {};
  // Inside a path: an odd count of its sides crossed by a ray from the point toward +x.
  for (const auto& sides : sides_) {
    bool inside = false;
    for (const Side& s : sides) {
      // The first test passes only when the side's ends lie on different sides of p.y, so toPrev.y
      // cannot be zero in the division. It also counts a corner level with the point once, not
      // twice.
      if ((s.a.y > p.y) != (s.prevY > p.y) && p.x < s.toPrev.x * (p.y - s.a.y) / s.toPrev.y + s.a.x) inside = !inside;
    }
    if (inside) return {};
  }
  // Outside every path: the nearest point of any side.
  float best = std::numeric_limits<float>::max();
  Vector2 nearest = p;
  for (const auto& sides : sides_) {
    for (const Side& s : sides) {
      // Clamping keeps the nearest point on the side itself; a side of no length uses its corner.
      // For the point (6,1) and the side from (4,0) to (4,4), t is 4/16, the nearest point (4,1)
      // and the move (-2,0).
      const float t =
          s.toNextSqr > 1e-12f ? engine::Mathf::Clamp01(Vector2::Dot(p - s.a, s.toNext) / s.toNextSqr) : 0.0f;
      const Vector2 q = s.a + s.toNext * t;
      const float d = (q - p).sqrMagnitude();
      if (d < best) {
        best = d;
        nearest = q;
      }
    }
  }
  return nearest - p;
}

Vector2 CameraCustomConfiner::ConfineScreenEdges(Vector2 p, Vector2 halfUp, Vector2 halfRight) {
  Vector2 displacement;
  lastPasses = 0;
  constexpr float kNoMove = 1e-5f;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    // Each pass moves the view for the first corner found outside, then tests all four again,
    // because the move may have pushed another corner out.
    Vector2 move = ConfinePoint(p - halfUp - halfRight);
    if (move.sqrMagnitude() < kNoMove * kNoMove) move = ConfinePoint(p - halfUp + halfRight);
    if (move.sqrMagnitude() < kNoMove * kNoMove) move = ConfinePoint(p + halfUp - halfRight);
    if (move.sqrMagnitude() < kNoMove * kNoMove) move = ConfinePoint(p + halfUp + halfRight);
    if (move.sqrMagnitude() < kNoMove * kNoMove) break;
    ++lastPasses;
    displacement += move;
    p += move;
  }
  return displacement;
}

void CameraCustomConfiner::PostPipelineStageCallback(engine::VirtualCamera& camera, CameraStage stage,
                                                     CameraState& state, float deltaTime) {
  if (stage != CameraStage::Body || !IsValid()) return;
  State& extra = GetExtraState<State>(camera);
  Vector2 displacement;
  if (m_ConfineScreenEdges) {
    // The half-height comes from the eased zoom when one is linked, so the confined view matches
    // the size it publishes.
    const float dy = zoom ? zoom->targetSize : state.lens.orthographicSize;
    const float dx = dy * state.aspect;
    const Vector2 up = engine::Rotate(Vector2(0.0f, dy), -state.rotation);
    const Vector2 right = engine::Rotate(Vector2(dx, 0.0f), -state.rotation);
    displacement = ConfineScreenEdges(state.finalPosition(), up, right);
  } else {
    displacement = ConfinePoint(state.finalPosition());
  }
  if (deltaTime >= 0.0f && damping() > 0.0f) {
    const Vector2 delta = displacement - extra.m_previousDisplacement;
    displacement = extra.m_previousDisplacement + engine::Damper::Damp(delta, damping(), deltaTime);
  }
  // The damped value is stored, so the next update continues from where the view really stands.
  extra.m_previousDisplacement = displacement;
  state.positionCorrection += displacement;
  extra.confinerDisplacement = displacement.magnitude();
}

}  // namespace Brawler::Matches
