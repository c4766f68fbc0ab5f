#pragma once
// A joint with an anchor point on each body. `anchor` is in the joint object's local space;
// `connectedAnchor` is in the connected object's local space, or a world point when no body is
// connected. With autoConfigureConnectedAnchor the connected anchor is worked out when the joint is
// first built, so that both anchors start at the same world point (the default of hinges; springs
// and distance joints start with it off); setting connectedAnchor switches it off.
#include "platform/physics/Joint2D.h"

namespace engine {

class AnchoredJoint2D : public Joint2D {
 public:
  Vector2 anchor() const { return anchor_; }
  void setAnchor(Vector2 value);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vector2 value);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void setAutoConfigureConnectedAnchor(bool value);

  template <class V>
  void Fields(V& v) {
    Joint2D::Fields(v);
    v("anchor", anchor_);
    v("connectedAnchor", connectedAnchor_);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
  }

 protected:
  explicit AnchoredJoint2D(bool autoConfigureConnectedAnchor)
      : autoConfigureConnectedAnchor_(autoConfigureConnectedAnchor) {}

  struct Anchors {
    Vector2 worldA, worldB;  // world positions of the two anchors
    Vector2 localA, localB;  // the same in the bodies' coordinates (position and rotation only)
  };
  /// Works the anchors out for building (configuring the connected anchor when asked to).
  Anchors ResolveAnchors(const Frame& frame);
  void ForgetConfiguredValues() override;

 private:
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_;
  bool connectedAnchorConfigured_ = false;
};

}  // namespace engine
