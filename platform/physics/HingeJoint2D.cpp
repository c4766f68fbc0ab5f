/*
 * Builds a Box2D revolute joint from the resolved anchors and keeps its motor and limits in step
 * with the component. Setters store the value first and then apply it to the native joint if there
 * is one; CreateNative applies the stored values through the same two functions, so settings made
 * before the joint exists are not lost. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"

namespace engine {
namespace {

// One negative axis mirrors the object and gives -1; two negative axes amount to a half turn, so
// they give 1.
float MirrorOf(const Transform* t) {
  Vector2 s = t->lossyScale();
  return (s.x < 0.0f) != (s.y < 0.0f) ? -1.0f : 1.0f;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

b2RevoluteJoint* HingeJoint2D::revolute() const { return static_cast<b2RevoluteJoint*>(native()); }

void HingeJoint2D::setUseMotor(bool value) {
  useMotor_ = value;
  ApplyMotor(revolute());
}

void HingeJoint2D::setMotor(const JointMotor2D& value) {
  motor_ = value;
  ApplyMotor(revolute());
}

void HingeJoint2D::setUseLimits(bool value) {
  useLimits_ = value;
  ApplyLimits(revolute());
}

void HingeJoint2D::setLimits(const JointAngleLimits2D& value) {
  limits_ = value;
  ApplyLimits(revolute());
}

float HingeJoint2D::referenceAngle() const { return referenceAngle_ * builtMirror_; }

float HingeJoint2D::jointAngle() const { return revolute() ? revolute()->GetJointAngle() * Mathf::Rad2Deg : 0.0f; }

float HingeJoint2D::jointSpeed() const { return revolute() ? revolute()->GetJointSpeed() * Mathf::Rad2Deg : 0.0f; }

// Box2D keeps the motor's impulse, so the inverse of the last step's length is needed to turn it
// into a torque.
float HingeJoint2D::motorTorque() const {
  return revolute() ? revolute()->GetMotorTorque(1.0f / lastStepLength()) : 0.0f;
}

// The next build then measures the reference angle afresh from the poses at that time.
void HingeJoint2D::ForgetConfiguredValues() {
  AnchoredJoint2D::ForgetConfiguredValues();
  referenceConfigured_ = false;
}

void HingeJoint2D::ApplyLimits(b2RevoluteJoint* r) {
  if (!std::isfinite(limits_.min) || !std::isfinite(limits_.max)) {
    if (!warnedLimits_)
      Log::Warning("HingeJoint2D on '" + gameObject()->name() + "': limits must be finite angles; 0 used instead");
    warnedLimits_ = true;
  }
  if (!r) return;
  // Limits the wrong way round mean the range between the two angles.
  const float a = Finite(limits_.min) * Mathf::Deg2Rad, b = Finite(limits_.max) * Mathf::Deg2Rad;
  r->SetLimits(std::min(a, b), std::max(a, b));
  r->EnableLimit(useLimits_);
}

void HingeJoint2D::ApplyMotor(b2RevoluteJoint* r) {
  if (!r) return;
  r->SetMotorSpeed(Finite(motor_.motorSpeed) * Mathf::Deg2Rad);
  // A negative maximum would turn round the range Box2D clamps the motor impulse to, so it counts
  // as 0.
  r->SetMaxMotorTorque(std::max(Finite(motor_.maxMotorTorque), 0.0f));
  r->EnableMotor(useMotor_);
}

b2Joint* HingeJoint2D::CreateNative(const Frame& frame) {
  const Anchors anchors = ResolveAnchors(frame);
  const float mirror = MirrorOf(frame.ownTransform);
  // Measured only once, so a rebuild keeps the original zero angle even if the bodies have turned
  // since. With no connected body the other rotation is 0.
  if (!referenceConfigured_) {
    const float connected = frame.connectedTransform ? frame.connectedTransform->rotation() : 0.0f;
    referenceAngle_ = Finite((connected - frame.ownTransform->rotation()) * mirror);
    referenceConfigured_ = true;
  }
  b2RevoluteJointDef def;
  def.bodyA = frame.bodyA;
  def.bodyB = frame.bodyB;
  def.localAnchorA = physics::ToB2(anchors.localA);
  def.localAnchorB = physics::ToB2(anchors.localB);
  // Undoes the mirror factor for the current pose: a mirrored body at 30 degrees tied to the world
  // stores (0 - 30) * -1 = 30 and passes -30 here; rebuilt unmirrored, it passes 30.
  def.referenceAngle = referenceAngle_ * mirror * Mathf::Deg2Rad;
  def.collideConnected = enableCollision();
  builtMirror_ = mirror;
  auto* joint = static_cast<b2RevoluteJoint*>(frame.world->CreateJoint(&def));
  ApplyLimits(joint);
  ApplyMotor(joint);
  return joint;
}

}  // namespace engine
