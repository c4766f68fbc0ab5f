/*
 * Ties a joint component to the physics world. Enabling registers it and keeps the world's record,
 * through which native() reaches the Box2D joint; disabling or destruction gives the record up.
 * Setters store their value and, while a record exists, tell the world what changed, so they also
 * work on a disabled joint.
 */
#include "platform/physics/Joint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

Joint2D::~Joint2D() { LeaveWorld(); }

void Joint2D::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (!world_) {
    Log::Error(TypeName() + " on '" + gameObject()->name() +
               "': no PhysicsWorld module in this engine; it does nothing");
    return;
  }
  // Fields writes connectedBody_ directly, without setConnectedBody, so the flag is caught up
  // here; without it a body lost later would look like a joint tied to the world.
  if (connectedBody_) connectedSet_ = true;
  // Loaded limits bypass the setters too: negative becomes 0, and NaN becomes infinity, which
  // never breaks.
  if (!std::isnan(breakForce_) && breakForce_ < 0.0f) breakForce_ = 0.0f;
  if (std::isnan(breakForce_)) breakForce_ = std::numeric_limits<float>::infinity();
  if (!std::isnan(breakTorque_) && breakTorque_ < 0.0f) breakTorque_ = 0.0f;
  if (std::isnan(breakTorque_)) breakTorque_ = std::numeric_limits<float>::infinity();
  if (!record_) record_ = world_->AddJoint(*this);
}

void Joint2D::OnDisable() { LeaveWorld(); }

void Joint2D::LeaveWorld() {
  if (!world_ || !record_) return;
  // Cleared before the call, so a repeated LeaveWorld (disable, then destructor) returns early and
  // native() is already null during removal.
  record_ = nullptr;
  world_->RemoveJoint(*this);
}

void Joint2D::OnDestroy() {}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::setConnectedBody(Rigidbody2D* body) {
  // After the connected body is gone, null still differs from the set flag, so passing null gets
  // through and ties the joint to the world.
  if (body == connectedBody_.get() && connectedSet_ == (body != nullptr)) return;
  connectedBody_ = body;
  connectedSet_ = body != nullptr;
  ForgetConfiguredValues();
  if (record_) world_->ConnectedBodyChanged(*record_);
}

void Joint2D::setEnableCollision(bool value) {
  if (value == enableCollision_) return;
  enableCollision_ = value;
  Rebuild();
}

void Joint2D::setBreakForce(float value) {
  if (std::isnan(value)) return;
  breakForce_ = std::max(value, 0.0f);
  if (record_) world_->NoteBreakLimits(*record_);
}

void Joint2D::setBreakTorque(float value) {
  if (std::isnan(value)) return;
  breakTorque_ = std::max(value, 0.0f);
  if (record_) world_->NoteBreakLimits(*record_);
}

float Joint2D::lastStepLength() const { return world_ ? world_->lastStepLength() : 0.02f; }

Vector2 Joint2D::reactionForce() const {
  const b2Joint* joint = native();
  return joint ? physics::ToVector(joint->GetReactionForce(1.0f / lastStepLength())) : Vector2{};
}

float Joint2D::reactionTorque() const {
  const b2Joint* joint = native();
  return joint ? joint->GetReactionTorque(1.0f / lastStepLength()) : 0.0f;
}

void Joint2D::Rebuild() {
  if (record_) world_->RequestJointRebuild(*record_);
}

}  // namespace engine
