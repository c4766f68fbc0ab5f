/*
 * Steers bullets and crabs in the physics step by setting their velocity toward a target that
 * GunPosition::AimTarget picks from the collision controller's list. A crab depends on raycasts:
 * with ground on both sides it aligns itself and walks, otherwise it flies or rights itself.
 * Enabling a crab resets its state and starts two timers, one for its trigger and one for its
 * death look. A touch goes through ShowDeathAndExplode to a delayed blast, and disabling the crab
 * cancels whatever is still waiting.
 */
#include "weapons/DragonGunBullet.h"

#include <cmath>
#include <vector>

#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/Health.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/LevelSettings.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkStream.h"
#include "platform/physics/Physics2D.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/ExplosionCon.h"

namespace Brawler::Weapons {

namespace {

// Leaves out references that have gone null, so the result can be empty even when the controller's
// list is not.
std::vector<Targets::Target*> TargetsOf(const CollisionEffectsController& c) {
  std::vector<Targets::Target*> out;
  out.reserve(c.targetTransform.size());
  for (const auto& t : c.targetTransform)
    if (t) out.push_back(t.get());
  return out;
}

// Degrees counter-clockwise from the positive x axis, from -180 to 180: (0, 1) gives 90.
float Angle(engine::Vector2 v) { return std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg; }

}  // namespace

// --- The dragon's bullet ---

void DragonGunBullet::Awake() {
  if (!colCon) colCon = GetComponent<CollisionEffectsController>();
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void DragonGunBullet::FixedUpdate() {
  CollisionEffectsController* c = colCon.get();
  engine::Rigidbody2D* body = rb.get();
  if (!c || !body || c->targetTransform.empty() || !c->shootedUnit) return;
  Targets::Target* target = GunPosition::AimTarget(closestTarget, c->shootedUnit.get(), TargetsOf(*c));
  if (!target) return;
  const engine::Vector2 to = target->transform()->position() - body->position();
  // Squares are compared to spare a root. A target exactly at `distance` is already out of range,
  // and a distance of 0 turns homing off.
  if (to.sqrMagnitude() >= distance * distance) return;
  // Taken before the force is added, so the cap is the speed the bullet had in free flight.
  if (startMagn == 0) startMagn = body->velocity().magnitude();
  // The homing force's change of velocity over this step, capped at the first homing speed at once
  // (a force added now would act only in the step and let the bullet outrun the cap until the next).
  const float mass = body->mass() > 0 ? body->mass() : 1.0f;
  // With force 20, mass 2 and a step of 0.02 s, the velocity gains 0.2 toward the target.
  engine::Vector2 v = body->velocity() + to.normalized() * (force / mass * engine::Time::fixedDeltaTime());
  // Rescaling keeps the new direction and gives up only the excess speed, so a bullet at its cap
  // still turns.
  if (v.magnitude() > startMagn) v = v.normalized() * startMagn;
  body->setVelocity(v);
}

// --- Turning along the flight ---

void ProjectileRotation::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void ProjectileRotation::Update() {
  engine::Rigidbody2D* body = rb.get();
  if (!body) return;
  engine::Vector2 d = body->velocity().normalized();
  // A body at rest has no direction, so the last rotation stays instead of snapping to angle 0.
  if (d.sqrMagnitude() == 0) return;
  if (flip) d = d * -1.0f;
  // The up axis lies 90 degrees ahead of the right axis: for a flight straight up, `hor` gives 90
  // and `vert` gives 0.
  transform()->setRotation(axis == Axis::hor ? Angle(d) : Angle(d) - 90.0f);
}

// --- The crab ---

void CrabController::Awake() {
  colCon = GetComponent<ExplosionCon>();
  networkView = GetComponent<engine::NetworkView>();
  tr = GetComponent<engine::TrailRenderer>();
  projectileRotation = GetComponent<ProjectileRotation>();
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

// Undoes what the previous use left behind: landing had switched the flight rotation off, and the
// death look had swapped the two looks. The trigger stays off until TriggerOn has waited out its
// delay.
void CrabController::OnEnable() {
  if (tr) tr->Clear();
  if (trigger) trigger->setEnabled(false);
  if (endAnim) endAnim->SetActive(false);
  if (moveAnim) moveAnim->SetActive(true);
  if (projectileRotation) projectileRotation->setEnabled(true);
  stopped = false;
  landed = false;
  StartCoroutine(TriggerOn());
  StartCoroutine(DeathLookBeforeFuse());
}

void CrabController::OnDisable() {
  // A trigger, death look or blast still waiting from this use must not fire in the next one.
  StopAllCoroutines();
  if (tr) tr->Clear();
}

engine::Routine CrabController::TriggerOn() {
  co_await engine::Seconds(colCon ? colCon->startDamageDelay : 0.0f);
  if (trigger) trigger->setEnabled(true);
}

engine::Routine CrabController::DeathLookBeforeFuse() {
  const float fuse = colCon ? colCon->timeToExplosion + colCon->lifeTimeMod : 0.0f;
  // A fuse of 3 s with a lifeTimeMod of 1 shows the look after 3.65 s. A fuse shorter than the
  // lead would give a negative wait, so it is held at 0.
  co_await engine::Seconds(std::max(0.0f, fuse - kDeathLookLead));
  DeathLook();
}

// Reached from the fuse timer and from a touch, and a repeat changes nothing. `stopped` only ends
// the calls to Walk: the crab keeps its velocity and still aligns itself to the surface.
void CrabController::DeathLook() {
  stopped = true;
  if (endAnim) endAnim->SetActive(true);
  if (moveAnim) moveAnim->SetActive(false);
}

// Built on the crab's own axes, so the rays turn with it on walls and ceilings; `right` is the
// crab's right, not the world's.
CrabController::Ray CrabController::DownRay(bool right) const {
  const engine::Vector2 up = transform()->up(), side = transform()->right();
  const engine::Vector2 origin =
      transform()->position() + up * downRayProperties.originOffsetY +
      side * (right ? downRayProperties.distanceFromCenter : -downRayProperties.distanceFromCenter);
  return {origin, up * -1.0f, downRayProperties.rayLength};
}

CrabController::Ray CrabController::SideRay(bool right) const {
  const engine::Vector2 up = transform()->up(), side = transform()->right();
  const float d = horizontalRayProperties.distanceFromCenter;
  const engine::Vector2 origin =
      transform()->position() + up * horizontalRayProperties.originOffsetY + side * (right ? d : -d);
  return {origin, right ? side : side * -1.0f, horizontalRayProperties.rayLength};
}

// Upside down, the crab's right is the world's left, hence the flip. With speed 2, the crab at x 5
// and the target at x 1, a floor gives -2 and a ceiling gives 2. An equal x counts as lying to the
// right.
float CrabController::WalkSpeed(float speed, float crabX, float targetX, bool upsideDown) {
  float s = targetX < crabX ? -speed : speed;
  if (upsideDown) s = -s;
  return s;
}

void CrabController::FixedUpdate() {
  engine::Rigidbody2D* body = rb.get();
  if (!body) return;
  const int mask = defaultTerrainLayerMask.value;
  auto cast = [mask](const Ray& r) { return engine::Physics2D::Raycast(r.origin, r.direction, r.length, mask); };
  engine::RaycastHit2D left = cast(DownRay(false)), right = cast(DownRay(true));
  const engine::Vector2 v = body->velocity();
  // A crab at rest has no front, so it looks for no wall. Otherwise the dot product with its right
  // axis tells which of its sides leads.
  if (v.sqrMagnitude() > 1e-6f) {
    const bool toRight = v.x * transform()->right().x + v.y * transform()->right().y >= 0;
    // A wall in front takes the place of that side's floor: the crab climbs it.
    if (engine::RaycastHit2D wall = cast(SideRay(toRight))) (toRight ? right : left) = wall;
  }
  // The largest turn in degrees per physics step: a horSpeed of 2 with no modifier allows 6.
  const float most = (horSpeed + (colCon ? colCon->crabSpeedMod : 0.0f)) * 3.0f;
  auto turnToward = [&](float target) {
    const float current = transform()->rotation();
    // The remainder gives the shorter way round: from 350 to 10 it is 20, not -340. With a limit
    // of 6 this step ends at 356.
    body->setRotation(current + std::clamp(std::remainder(target - current, 360.0f), -most, most));
  };
  if (left && right) {
    // The mean of both normals is the wanted up direction. With floor (0, 1) on the left and a
    // wall (-1, 0) on the right it points to 135 degrees, so the crab tilts toward 45 and starts
    // up the wall.
    const engine::Vector2 wanted = (left.normal + right.normal).normalized();
    turnToward(Angle(wanted) - 90.0f);
    landed = true;
    if (!stopped) Walk();
    if (projectileRotation && projectileRotation->enabled()) projectileRotation->setEnabled(false);
  }
  // Still in flight. A side touch ends the turning along the flight, and from the next step the
  // crab rights itself unless both sides have found ground.
  if (projectileRotation && projectileRotation->enabled()) {
    if (cast(SideRay(true)) || cast(SideRay(false))) projectileRotation->setEnabled(false);
  } else if (!(left && right)) {
    // Landed on its side or its back (its flight turned it along its fall): it gets up, feet to the
    // ground, at its turning rate.
    turnToward(0);
  }
}

void CrabController::Walk() {
  // Online the other device takes its velocity from the master's stream, so steering here would
  // work against it.
  if (NetworkAuthority::IsOnline() && !NetworkAuthority::IsMasterClient()) return;
  ExplosionCon* c = colCon.get();
  if (!c || !c->shootedUnit) return;
  Targets::Target* target = GunPosition::AimTarget(closestTarget, c->shootedUnit.get(), TargetsOf(*c));
  if (!target) return;
  const engine::Vector2 up = transform()->up();
  const bool upsideDown = up.y <= 0;
  const float s =
      WalkSpeed(horSpeed + c->crabSpeedMod, transform()->position().x, target->transform()->position().x, upsideDown);
  // Crab space: s runs along the surface and -1 presses into it, which holds the crab to walls and
  // ceilings too.
  rb->setVelocity(transform()->TransformDirection(engine::Vector2{s, -1}));
}

void CrabController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  if (!engine::LayerMask::Contains(static_cast<int>(FoundationServices::Settings().layerMask.bodyLayerMask),
                                   other->gameObject()->layer()))
    return;
  if (NetworkAuthority::IsOnline()) {
    if (!NetworkAuthority::IsMasterClient()) return;
    // A networked crab leaves the blast to the message's handler; one without a networked view
    // explodes directly.
    if (NetworkAuthority::IsNetworked(networkView.get())) {
      networkView->Send(RemoteCalls::ShowDeathAndExplode);
      return;
    }
  }
  ShowDeathAndExplode();
}

void CrabController::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::ShowDeathAndExplode, [this](const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::ShowDeathAndExplode.name)) return;
    ShowDeathAndExplode();
  });
}

void CrabController::OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) {
  engine::Rigidbody2D* body = rb.get();
  if (stream.IsWriting()) {
    // A crab back in the pool has nothing to tell.
    if (!body || !gameObject()->activeInHierarchy()) return;
    stream.SendNext(body->position());
    stream.SendNext(body->rotation());
    stream.SendNext(body->velocity());
    return;
  }
  const engine::NetValues& values = stream.Values();
  if (values.empty()) return;
  if (values.size() != 3 || !std::holds_alternative<engine::NetVector2>(values[0]) ||
      !std::holds_alternative<float>(values[1]) || !std::holds_alternative<engine::NetVector2>(values[2])) {
    // Reports the first refused state, then the 501st and so on, so a steady run of bad ones does
    // not fill the log.
    if (droppedStates_++ % 500 == 0) NetworkAuthority::Refuse(info, "a crab's state", "it does not fit a crab");
    return;
  }
  // Read in the order they were written. Nothing is applied until the sender and all three values
  // have passed.
  const engine::Vector2 at = stream.ReceiveNext<engine::Vector2>();
  const float rotation = stream.ReceiveNext<float>();
  const engine::Vector2 velocity = stream.ReceiveNext<engine::Vector2>();
  constexpr float kMaxCrabSpeed = 1000.0f;
  if (!NetworkAuthority::FromMaster(info, "a crab's state") ||
      !NetworkAuthority::Fits(at, HealthSystem::Health::kMaxNetworkCoordinate) ||
      !NetworkAuthority::Fits(rotation, 1e6f) || !NetworkAuthority::Fits(velocity, kMaxCrabSpeed))
    return;
  // Our copy may still be in the pool while the master's has been switched on.
  if (!body || !gameObject()->activeInHierarchy()) return;
  body->setPosition(at);
  body->setRotation(rotation);
  body->setVelocity(velocity);
  // The transform gets the pose as well, because the ray starts and the turning read it rather
  // than the body.
  transform()->setPosition(at);
  transform()->setRotation(rotation);
}

void CrabController::ShowDeathAndExplode() {
  // The message can arrive after this copy has gone back to the pool, where the wait could not
  // run.
  if (!gameObject()->activeInHierarchy()) return;
  DeathLook();
  StartCoroutine(ExplodeAfterTouch());
}

engine::Routine CrabController::ExplodeAfterTouch() {
  co_await engine::Seconds(kTouchDelay);
  ExplosionCon* c = colCon.get();
  // The fuse or an earlier touch may have set off the blast during the wait, so one already
  // showing or done is not started again.
  if (c && !(c->explosionCol && c->explosionCol->enabled()) && !c->exploded) c->ExplosionWithEffect();
}

}  // namespace Brawler::Weapons
