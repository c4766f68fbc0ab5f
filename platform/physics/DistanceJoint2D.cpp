#include "platform/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/Box2DConvert.h"
#include "platform/physics/DistanceLimits.h"

namespace engine {

void DistanceJoint2D::setDistance(float value) {
  if (!std::isfinite(value)) return;
  distance_ = std::max(value, 0.0f);
  autoConfigureDistance_ = false;
  ApplyLengths();
}

void DistanceJoint2D::setAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  distanceConfigured_ = false;
  if (value) Rebuild();
}

void DistanceJoint2D::setMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  ApplyLengths();
}

void DistanceJoint2D::ForgetConfiguredValues() {
  AnchoredJoint2D::ForgetConfiguredValues();
  distanceConfigured_ = false;
}

physics::DistanceLimits DistanceJoint2D::Limits() const {
  physics::DistanceLimits limits;
  limits.length = std::max(std::isfinite(distance_) ? distance_ : 0.0f, b2_linearSlop);
  limits.minLength = maxDistanceOnly_ ? 0.0f : limits.length;  // a rope only stops it going further
  limits.maxLength = limits.length;
  return limits;
}

void DistanceJoint2D::ApplyLengths() {
  if (auto* joint = static_cast<b2DistanceJoint*>(native())) Limits().ApplyTo(*joint);
}

b2Joint* DistanceJoint2D::CreateNative(const Frame& frame) {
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
  Limits().ApplyTo(def);
  return frame.world->CreateJoint(&def);
}

}  // namespace engine
