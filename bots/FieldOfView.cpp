/*
 * Answers two ray questions for a bot: whether a target is visible from its eye, and whether an
 * obstacle beside it calls for a jump. Sight results are remembered in the component, while the
 * jump check only writes to its caller's flag.
 */
#include "bots/FieldOfView.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"

namespace Brawler::ArtificialIntelligence {

namespace {
// Changes a global physics setting for the length of a scope, then puts back the earlier value
// rather than a fixed one, so nested use stays correct.
class TriggersExcluded {
 public:
  TriggersExcluded() : before_(engine::Physics2D::queriesHitTriggers()) {
    engine::Physics2D::setQueriesHitTriggers(false);
  }
  ~TriggersExcluded() { engine::Physics2D::setQueriesHitTriggers(before_); }

 private:
  bool before_;
};
}  // namespace

engine::Vector2 FieldOfView::Eye() const { return EyePoint ? EyePoint->position() : transform()->position(); }

bool FieldOfView::ClearLineOfSight(engine::Transform* target) const {
  if (!target) return false;
  const engine::Vector2 eye = Eye();
  const engine::Vector2 to = target->position() - eye;
  const float distance = to.magnitude();
  // At zero distance there is no ray to cast, and nothing can stand between.
  if (distance <= 0) return true;
  return !engine::Physics2D::Raycast(eye, to, distance, obstacleMask);
}

void FieldOfView::CheckSight(engine::Transform* target) {
  if (!target) return;
  _target = target;
  CanSeeTarget = ClearLineOfSight(target);
}

bool FieldOfView::IsOnSight(engine::Transform* target) {
  CheckSight(target);
  return CanSeeTarget;
}

engine::Vector2 FieldOfView::NormalizedDirection(engine::Transform* target) const {
  if (!target) return {};
  const engine::Vector2 d = target->position() - transform()->position();
  // The length check avoids normalizing a zero vector.
  return d.sqrMagnitude() > 0 ? d.normalized() : engine::Vector2{};
}

void RaycastObjects::Awake() {
  showRaycastingRays = showFractions = debug = false;
  fractionLength = rayLenght * fraction;
}

void RaycastObjects::Check(bool& needJump, float direction) const {
  needJump = false;
  // A direction of 0 counts as left.
  const bool right = direction > 0;
  const engine::Transform* from = right ? rightPoint.get() : leftPoint.get();
  const engine::Vector2 origin = from ? from->position() : transform()->position();
  engine::RaycastHit2D hit;
  {
    TriggersExcluded noTriggers;
    hit = engine::Physics2D::Raycast(origin, {right ? 1.0f : -1.0f, 0}, rayLenght, obstacleMask);
  }
  // The hit fraction is the share of the ray travelled: with length 5 and limit 0.5, an obstacle 2
  // away (0.4) triggers the jump, one 3 away (0.6) does not. A hit at fraction 0 is ignored.
  if (hit && hit.fraction > 0 && hit.fraction <= fraction) {
    needJump = true;
    if (debug) engine::Log::Info(right ? "Jump to the right!" : "Jump to the left!");
  }
}

}  // namespace Brawler::ArtificialIntelligence
