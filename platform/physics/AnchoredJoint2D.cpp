/*
 * Turns a joint's two anchor settings into world points and body-frame points for building it. The
 * setters store a value and call Rebuild; ResolveAnchors reads the fields and may itself write the
 * connected anchor, once, until connectedAnchorConfigured_ is cleared again.
 */
#include "platform/physics/AnchoredJoint2D.h"

#include "platform/core/Transform.h"
#include "platform/physics/Box2DConvert.h"

namespace engine {
namespace {

/// A world point in a transform's body frame (position and rotation, no scale).
Vector2 ToBodyFrame(const Transform* t, Vector2 world) {
  return Matrix2D::TRS(t->position(), t->rotation(), Vector2::one()).Inverse().MultiplyPoint(world);
}

}  // namespace

void AnchoredJoint2D::setAnchor(Vector2 value) {
  if (!physics::IsUsable(value)) return;
  anchor_ = value;
  // A moved anchor makes the derived connected anchor stale, so the next resolve works it out
  // again if auto-configuration is on.
  connectedAnchorConfigured_ = false;
  Rebuild();
}

void AnchoredJoint2D::setConnectedAnchor(Vector2 value) {
  if (!physics::IsUsable(value)) return;
  connectedAnchor_ = value;
  autoConfigureConnectedAnchor_ = false;
  Rebuild();
}

void AnchoredJoint2D::setAutoConfigureConnectedAnchor(bool value) {
  if (value == autoConfigureConnectedAnchor_) return;
  autoConfigureConnectedAnchor_ = value;
  connectedAnchorConfigured_ = false;
  Rebuild();
}

void AnchoredJoint2D::ForgetConfiguredValues() { connectedAnchorConfigured_ = false; }

AnchoredJoint2D::Anchors AnchoredJoint2D::ResolveAnchors(const Frame& frame) {
  // Fields hands these members out directly, past the setters' checks, so unusable values are
  // replaced here.
  if (!physics::IsUsable(anchor_)) anchor_ = {};
  if (!physics::IsUsable(connectedAnchor_)) connectedAnchor_ = {};
  Anchors a;
  a.worldA = frame.ownTransform->TransformPoint(anchor_);
  if (autoConfigureConnectedAnchor_ && !connectedAnchorConfigured_) {
    connectedAnchor_ = frame.connectedTransform ? frame.connectedTransform->InverseTransformPoint(a.worldA) : a.worldA;
    connectedAnchorConfigured_ = true;
  }
  a.worldB = frame.connectedTransform ? frame.connectedTransform->TransformPoint(connectedAnchor_) : connectedAnchor_;
  // The world point already includes the scale, and only position and rotation are undone:
  // unrotated at the origin with scale 2, anchor (1, 0) gives (2, 0).
  a.localA = ToBodyFrame(frame.ownTransform, a.worldA);
  a.localB = frame.connectedTransform ? ToBodyFrame(frame.connectedTransform, a.worldB) : a.worldB;
  return a;
}

}  // namespace engine
