#include "platform/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/Box2DConvert.h"
#include "platform/physics/DistanceLimits.h"

namespace engine {
namespace {

float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// Beyond these a spring is as stiff as a rod already, and larger numbers only overflow.
constexpr float kMaxFrequency = 1000.0f;
constexpr float kMaxDampingRatio = 1000.0f;

}  // namespace

void SpringJoint2D::setDistance(float value) {
  if (!std::isfinite(value)) return;
  distance_ = std::max(value, 0.0f);
  autoConfigureDistance_ = false;
  ApplySpring();
}

void SpringJoint2D::setAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  distanceConfigured_ = false;
  if (value) Rebuild();
}

void SpringJoint2D::setFrequency(float hertz) {
  if (!std::isfinite(hertz)) return;
  frequency_ = std::max(hertz, 0.0f);
  ApplySpring();
}

void SpringJoint2D::setDampingRatio(float value) {
  if (!std::isfinite(value)) return;
  dampingRatio_ = std::max(value, 0.0f);
  ApplySpring();
}

void SpringJoint2D::ForgetConfiguredValues() {
  AnchoredJoint2D::ForgetConfiguredValues();
  distanceConfigured_ = false;
}

void SpringJoint2D::BeforeStep() { ApplySpring(); }

physics::DistanceLimits SpringJoint2D::Limits(const b2Body* a, const b2Body* b) const {
  physics::DistanceLimits limits;
  limits.length = std::max(NonNegative(distance_), b2_linearSlop);
  const float hertz = std::min(NonNegative(frequency_), kMaxFrequency);
  if (hertz > 0.0f) {
    // A spring: free to stretch and shrink, pulled toward its length.
    limits.minLength = 0.0f;
    limits.maxLength = b2_maxFloat;
    b2LinearStiffness(limits.stiffness, limits.damping, hertz, std::min(NonNegative(dampingRatio_), kMaxDampingRatio), a, b);
  } else {
    // No frequency: a rigid rod of that length.
    limits.minLength = limits.maxLength = limits.length;
  }
  return limits;
}

void SpringJoint2D::ApplySpring() {
  if (auto* joint = static_cast<b2DistanceJoint*>(native())) Limits(joint->GetBodyA(), joint->GetBodyB()).ApplyTo(*joint);
}

b2Joint* SpringJoint2D::CreateNative(const Frame& frame) {
  const Anchors anchors = ResolveAnchors(frame);
  if (autoConfigureDistance_ && !distanceConfigured_) {
    distance_ = Vector2::Distance(anchors.worldA, anchors.worldB);
    distanceConfigured_ = true;
  }
  b2DistanceJointDef def;
  def.bodyA = frame.bodyA;
  def.bodyB = frame.bodyB;
  def.localAnchorA = physics::ToB2(anchors.localA);
  def.localAnchorB = physics::ToB2(anchors.localB);
  def.collideConnected = enableCollision();
  Limits(frame.bodyA, frame.bodyB).ApplyTo(def);
  return frame.world->CreateJoint(&def);
}

}  // namespace engine
