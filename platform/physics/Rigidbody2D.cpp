/*
 * Keeps a body's settings in plain fields and mirrors them into a Box2D body while the component
 * is in a PhysicsWorld. OnEnable repairs the fields and asks the world for a record; LeaveWorld
 * saves the velocities and gives the record up. Setters check their input, store it, and then pass
 * it on if there is a record or body. Several getters prefer the live body and fall back to the
 * fields or the transform, so they also work while disabled.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using physics::IsUsable;
using physics::ToB2;
using physics::ToVector;

namespace {

// Masses are kept above zero: setMass(0) stores 0.0001.
constexpr float kMinMass = 1.0e-4f;
constexpr float kMaxMass = 1.0e6f;

// The object may be missing, in which case the log shows '?' for its name.
std::string Where(const Component& c) {
  return "Rigidbody2D on '" + (c.gameObject() ? c.gameObject()->name() : std::string("?")) + "'";
}

/// `value` when it is usable, else a log line and nothing changes.
bool Check(const Component& c, float value, const char* what) {
  if (IsUsable(value)) return true;
  Log::Warning(Where(c) + ": " + what + " must be a finite number; ignored");
  return false;
}

bool Check(const Component& c, Vector2 value, const char* what) {
  if (IsUsable(value)) return true;
  Log::Warning(Where(c) + ": " + what + " must be finite; ignored");
  return false;
}

}  // namespace

// Does nothing more if OnDisable already ran, because record_ is null by then.
Rigidbody2D::~Rigidbody2D() { LeaveWorld(); }

void Rigidbody2D::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (!world_) {
    Log::Error(Where(*this) + ": no PhysicsWorld module in this engine; the body is not simulated");
    return;
  }
  // A body that is already in the world must not be added a second time.
  if (record_) return;
  // Has to come before AddBody, so that the world is handed repaired values.
  CheckFields();
  record_ = world_->AddBody(*this);
}

void Rigidbody2D::OnDisable() { LeaveWorld(); }

void Rigidbody2D::LeaveWorld() {
  if (!world_ || !record_) return;
  // Read while the body still exists; afterwards the fields are all that is left of its motion,
  // and the getters answer from them.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // Forgotten first: the exits the world sends on the way may bring the body back.
  record_ = nullptr;
  world_->RemoveBody(*this);
}

void Rigidbody2D::CheckFields() {
  auto fix = [this](float& v, float lo, float hi, float fallback, const char* what) {
    if (std::isfinite(v) && v >= lo && v <= hi) return;
    // A finite value goes to the nearest limit, while NaN or infinity has none and takes the
    // fallback: mass 0 becomes 0.0001, mass NaN becomes 1.
    float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    Log::Warning(Where(*this) + ": " + what + " " + std::to_string(v) + " is out of range; " + std::to_string(fixed) +
                 " used");
    v = fixed;
  };
  fix(mass_, kMinMass, kMaxMass, 1.0f, "mass");
  fix(drag_, 0.0f, physics::kMaxMagnitude, 0.0f, "drag");
  fix(angularDrag_, 0.0f, physics::kMaxMagnitude, 0.05f, "angular drag");
  fix(gravityScale_, -physics::kMaxMagnitude, physics::kMaxMagnitude, 1.0f, "gravity scale");
  const int type = static_cast<int>(bodyType_);
  if (type < 0 || type > 2) {
    Log::Warning(Where(*this) + ": body type " + std::to_string(type) + " is unknown; dynamic used");
    bodyType_ = RigidbodyType2D::Dynamic;
  }
  // Only the three lowest bits are kept, so 13 becomes 5.
  constraints_ = static_cast<RigidbodyConstraints2D>(static_cast<int>(constraints_) & 7);
  // An unusable centre is dropped without a log line, which leaves the body with no custom centre.
  if (customCenter_ && !IsUsable(*customCenter_)) customCenter_.reset();
  if (!IsUsable(velocity_)) velocity_ = {};
  if (!IsUsable(angularVelocity_)) angularVelocity_ = 0.0f;
}

// --- Kind and switches ---

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  // An unknown or unchanged type returns before the world is asked to do anything.
  if (static_cast<int>(type) < 0 || static_cast<int>(type) > 2 || type == bodyType_) return;
  bodyType_ = type;
  if (record_) world_->SetBodyType(*record_);
}

void Rigidbody2D::setKeepTriggersAside(bool value) {
  if (value == keepTriggersAside_) return;
  keepTriggersAside_ = value;
  // The colliders already attached were built under the old setting, so they are built again.
  if (record_) world_->RebuildAttached(*record_);
}

void Rigidbody2D::setIsKinematic(bool kinematic) {
  // Passing false gives Dynamic whatever the type was before, so it also turns a static body
  // dynamic.
  setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setContinuous(bool value) {
  if (value == continuous_) return;
  continuous_ = value;
  if (record_) world_->SetContinuous(*record_);
}

void Rigidbody2D::setSimulated(bool value) {
  simulated_ = value;
  // Unlike setContinuous, this tells the world even when the value is unchanged.
  if (record_) world_->SetSimulated(*record_);
}

// --- Mass ---

float Rigidbody2D::mass() const {
  const b2Body* b = nativeBody();
  // Box2D reports zero mass for bodies that are not dynamic, so those answer with the stored mass.
  if (useAutoMass_ && b && b->GetType() == b2_dynamicBody) return b->GetMass();
  return mass_;
}

void Rigidbody2D::setMass(float value) {
  if (!Check(*this, value, "mass")) return;
  mass_ = std::clamp(value, kMinMass, kMaxMass);
  // With automatic mass on, the value is only stored; it is applied once setUseAutoMass(false)
  // calls UpdateMass.
  if (record_ && !useAutoMass_) world_->UpdateMass(*record_);
}

void Rigidbody2D::setUseAutoMass(bool value) {
  useAutoMass_ = value;
  if (record_) world_->UpdateMass(*record_);
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (nativeBody()) return ToVector(nativeBody()->GetLocalCenter());
  // Without a body or a custom centre the answer is the local origin, as the mass centre of the
  // colliders is not known here.
  return customCenter_.value_or(Vector2{});
}

void Rigidbody2D::setCenterOfMass(Vector2 localPoint) {
  if (!Check(*this, localPoint, "centre of mass")) return;
  customCenter_ = localPoint;
  if (record_) world_->UpdateMass(*record_);
}

void Rigidbody2D::ResetCenterOfMass() {
  customCenter_.reset();
  if (record_) world_->UpdateMass(*record_);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  return nativeBody() ? ToVector(nativeBody()->GetWorldCenter()) : transform()->TransformPoint(centerOfMass());
}

float Rigidbody2D::inertia() const {
  const b2Body* b = nativeBody();
  if (!b) return 0.0f;
  // Box2D gives the inertia about the body's origin; taking off mass times squared distance moves
  // it to the centre of mass. With 20 from Box2D, mass 2 and a centre 3 away, the result is 20 - 2
  // * 9 = 2.
  return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

// --- Damping and gravity ---

void Rigidbody2D::setDrag(float value) {
  if (!Check(*this, value, "drag")) return;
  // Negative drag would speed the body up, so it becomes 0.
  drag_ = std::max(value, 0.0f);
  if (nativeBody()) nativeBody()->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float value) {
  if (!Check(*this, value, "angular drag")) return;
  angularDrag_ = std::max(value, 0.0f);
  if (nativeBody()) nativeBody()->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setGravityScale(float value) {
  if (!Check(*this, value, "gravity scale")) return;
  // Returning early keeps a sleeping body asleep when nothing changes.
  if (value == gravityScale_) return;
  gravityScale_ = value;
  if (b2Body* b = nativeBody()) {
    b->SetGravityScale(value);
    // A sleeping body is not moved by gravity, so it would hang where it is until something else
    // woke it.
    b->SetAwake(true);
  }
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D value) {
  constraints_ = static_cast<RigidbodyConstraints2D>(static_cast<int>(value) & 7);
  if (record_) world_->UpdateMass(*record_);
}

void Rigidbody2D::setFreezeRotation(bool value) {
  // Clearing bit 4 alone keeps the other constraints: 7 becomes 3.
  setConstraints(value ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                       : static_cast<RigidbodyConstraints2D>(static_cast<int>(constraints_) & ~4));
}

// --- Motion ---

Vector2 Rigidbody2D::velocity() const { return nativeBody() ? ToVector(nativeBody()->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::setVelocity(Vector2 value) {
  if (!Check(*this, value, "velocity")) return;
  // Stored even when a body exists, though velocity() then reads the body, whose value changes as
  // it is simulated.
  velocity_ = value;
  if (nativeBody()) nativeBody()->SetLinearVelocity(ToB2(value));
}

float Rigidbody2D::angularVelocity() const {
  // Box2D works in radians and this class in degrees, so the value is converted here and back in
  // the setter: 180 is passed on as about 3.14.
  return nativeBody() ? nativeBody()->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!Check(*this, degreesPerSecond, "angular velocity")) return;
  angularVelocity_ = degreesPerSecond;
  if (nativeBody()) nativeBody()->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  return nativeBody() ? ToVector(nativeBody()->GetPosition()) : transform()->position();
}

void Rigidbody2D::setPosition(Vector2 value) {
  if (!Check(*this, value, "position")) return;
  // A body in the world is moved through Teleport with its present rotation, so that only the
  // position changes; otherwise the transform is set directly.
  if (record_)
    world_->Teleport(*record_, value, rotation());
  else
    transform()->setPosition(value);
}

float Rigidbody2D::rotation() const {
  return nativeBody() ? nativeBody()->GetAngle() * Mathf::Rad2Deg : transform()->rotation();
}

void Rigidbody2D::setRotation(float degrees) {
  if (!Check(*this, degrees, "rotation")) return;
  if (record_)
    world_->Teleport(*record_, position(), degrees);
  else
    transform()->setRotation(degrees);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  if (!nativeBody() || !IsUsable(worldPoint)) return {};
  // Includes the spin: a point away from the centre of mass moves at the body's speed plus its
  // share of the rotation.
  return ToVector(nativeBody()->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

// --- Forces ---

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Check(*this, force, "force") || !nativeBody()) return;
  // An impulse changes the speed at once, a force over the next step. On a dynamic body of mass 2,
  // a value of 10 adds 5 as an impulse but 0.1 as a force over a step of 0.02. The `true` wakes a
  // sleeping body.
  if (mode == ForceMode2D::Impulse)
    nativeBody()->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    nativeBody()->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
  // Both vectors must be finite, or nothing is applied. A push whose line misses the centre of
  // mass also turns the body.
  if (!Check(*this, force, "force") || !Check(*this, worldPosition, "force position") || !nativeBody()) return;
  if (mode == ForceMode2D::Impulse)
    nativeBody()->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
  else
    nativeBody()->ApplyForce(ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  // Torque goes to Box2D as it is, without the degree conversion that angular velocity gets.
  if (!Check(*this, torque, "torque") || !nativeBody()) return;
  if (mode == ForceMode2D::Impulse)
    nativeBody()->ApplyAngularImpulse(torque, true);
  else
    nativeBody()->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 target) {
  if (!Check(*this, target, "move position")) return;
  // Only queued, not applied here; without a record the request is dropped, whereas setPosition
  // would move the transform.
  if (record_) world_->QueueMove(*record_, target);
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Check(*this, degrees, "move rotation")) return;
  if (record_) world_->QueueRotation(*record_, degrees);
}

// --- Sleep ---

bool Rigidbody2D::IsSleeping() const { return nativeBody() && !nativeBody()->IsAwake(); }

void Rigidbody2D::Sleep() {
  // Box2D also clears the velocities and pending forces of a body put to sleep, so WakeUp does not
  // bring its motion back.
  if (nativeBody()) nativeBody()->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (nativeBody()) nativeBody()->SetAwake(true);
}

int Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& results) const {
  // Flush runs before the list is read, and record_ is tested again after it instead of being
  // assumed unchanged.
  if (record_) world_->Flush();
  results.clear();
  if (!record_) return 0;
  // Attached colliders that are disabled are skipped, so five attached with two disabled return 3.
  // Old contents of `results` are gone even when there is no body.
  for (const physics::ColliderRecord* c : record_->attached)
    if (c->component->isActiveAndEnabled()) results.push_back(c->component);
  return static_cast<int>(results.size());
}

}  // namespace engine
