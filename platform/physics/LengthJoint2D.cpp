/*
 * Keeps a joint's length and feeds it to Box2D by two routes: CreateNative writes it into a new
 * joint's definition, ApplyLengths into a joint already built. A measured length survives rebuilds
 * until distanceConfigured_ is cleared.
 */
#include "platform/physics/LengthJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/Box2DConvert.h"

namespace engine {

void LengthJoint2D::setDistance(float value) {
  // NaN or infinity changes nothing, not even the auto flag; a negative length such as -2 becomes
  // 0.
  if (!std::isfinite(value)) return;
  distance_ = std::max(value, 0.0f);
  autoConfigureDistance_ = false;
  ApplyLengths();
}

void LengthJoint2D::setAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  distanceConfigured_ = false;
  if (value) Rebuild();
}

void LengthJoint2D::ForgetConfiguredValues() {
  AnchoredJoint2D::ForgetConfiguredValues();
  distanceConfigured_ = false;
}

void LengthJoint2D::ApplyLengths() {
  if (auto* joint = static_cast<b2DistanceJoint*>(native()))
    Limits(joint->GetBodyA(), joint->GetBodyB()).ApplyTo(*joint);
}

b2Joint* LengthJoint2D::CreateNative(const Frame& frame) {
  const Anchors anchors = ResolveAnchors(frame);
  // Measured once: anchors at (0, 0) and (3, 4) give 5, and later rebuilds keep 5 though the
  // bodies moved.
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
