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

constexpr float kMinMass = 1.0e-4f;
constexpr float kMaxMass = 1.0e6f;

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

Rigidbody2D::~Rigidbody2D() {
  if (world_ && body_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (!world_) {
    Log::Error(Where(*this) + ": no PhysicsWorld module in this engine; the body is not simulated");
    return;
  }
  world_->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_ && body_) world_->RemoveBody(*this);
}

void Rigidbody2D::CheckFields() {
  auto fix = [this](float& v, float lo, float hi, float fallback, const char* what) {
    if (std::isfinite(v) && v >= lo && v <= hi) return;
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
  constraints_ = static_cast<RigidbodyConstraints2D>(static_cast<int>(constraints_) & 7);
  if (customCenter_ && !IsUsable(*customCenter_)) customCenter_.reset();
  if (!IsUsable(velocity_)) velocity_ = {};
  if (!IsUsable(angularVelocity_)) angularVelocity_ = 0.0f;
}

// --- Kind and switches ---

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  if (static_cast<int>(type) < 0 || static_cast<int>(type) > 2 || type == bodyType_) return;
  bodyType_ = type;
  if (body_) world_->SetBodyType(*this);
}

void Rigidbody2D::setIsKinematic(bool kinematic) {
  setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setSimulated(bool value) {
  simulated_ = value;
  if (body_) world_->SetSimulated(*this);
}

// --- Mass ---

float Rigidbody2D::mass() const {
  if (useAutoMass_ && body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass_;
}

void Rigidbody2D::setMass(float value) {
  if (!Check(*this, value, "mass")) return;
  mass_ = std::clamp(value, kMinMass, kMaxMass);
  if (body_ && !useAutoMass_) world_->UpdateMass(*this);
}

void Rigidbody2D::setUseAutoMass(bool value) {
  useAutoMass_ = value;
  if (body_) world_->UpdateMass(*this);
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (body_) return ToVector(body_->GetLocalCenter());
  return customCenter_.value_or(Vector2{});
}

void Rigidbody2D::setCenterOfMass(Vector2 localPoint) {
  if (!Check(*this, localPoint, "centre of mass")) return;
  customCenter_ = localPoint;
  if (body_) world_->UpdateMass(*this);
}

void Rigidbody2D::ResetCenterOfMass() {
  customCenter_.reset();
  if (body_) world_->UpdateMass(*this);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? ToVector(body_->GetWorldCenter()) : transform()->TransformPoint(centerOfMass());
}

float Rigidbody2D::inertia() const {
  if (!body_) return 0.0f;
  return body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter());
}

// --- Damping and gravity ---

void Rigidbody2D::setDrag(float value) {
  if (!Check(*this, value, "drag")) return;
  drag_ = std::max(value, 0.0f);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float value) {
  if (!Check(*this, value, "angular drag")) return;
  angularDrag_ = std::max(value, 0.0f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setGravityScale(float value) {
  if (!Check(*this, value, "gravity scale")) return;
  if (value == gravityScale_) return;
  gravityScale_ = value;
  if (body_) {
    body_->SetGravityScale(value);
    body_->SetAwake(true);
  }
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D value) {
  constraints_ = static_cast<RigidbodyConstraints2D>(static_cast<int>(value) & 7);
  if (body_) world_->UpdateMass(*this);
}

void Rigidbody2D::setFreezeRotation(bool value) {
  setConstraints(value ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                       : static_cast<RigidbodyConstraints2D>(static_cast<int>(constraints_) & ~4));
}

// --- Motion ---

Vector2 Rigidbody2D::velocity() const { return body_ ? ToVector(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::setVelocity(Vector2 value) {
  if (!Check(*this, value, "velocity")) return;
  velocity_ = value;
  if (body_) body_->SetLinearVelocity(ToB2(value));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!Check(*this, degreesPerSecond, "angular velocity")) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const { return body_ ? ToVector(body_->GetPosition()) : transform()->position(); }

void Rigidbody2D::setPosition(Vector2 value) {
  if (!Check(*this, value, "position")) return;
  if (body_) world_->Teleport(*this, value, rotation());
  else transform()->setPosition(value);
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform()->rotation(); }

void Rigidbody2D::setRotation(float degrees) {
  if (!Check(*this, degrees, "rotation")) return;
  if (body_) world_->Teleport(*this, position(), degrees);
  else transform()->setRotation(degrees);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  if (!body_ || !IsUsable(worldPoint)) return {};
  return ToVector(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

// --- Forces ---

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Check(*this, force, "force") || !body_) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
  if (!Check(*this, force, "force") || !Check(*this, worldPosition, "force position") || !body_) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
  else body_->ApplyForce(ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Check(*this, torque, "torque") || !body_) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 target) {
  if (!Check(*this, target, "move position")) return;
  moveQueued_ = true;
  moveTarget_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Check(*this, degrees, "move rotation")) return;
  rotateQueued_ = true;
  rotateTarget_ = degrees;
}

// --- Sleep ---

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

int Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& results) const {
  if (world_ && body_) world_->Flush();
  results.clear();
  for (Collider2D* c : attached_)
    if (c->isActiveAndEnabled()) results.push_back(c);
  return static_cast<int>(results.size());
}

}  // namespace engine
