#pragma once
// What the distance and spring joints share: a length between two anchor points, measured from the
// pose at build time unless it was set, and limits on the Box2D distance joint underneath.
#include "platform/physics/AnchoredJoint2D.h"
#include "platform/physics/DistanceLimits.h"

class b2Body;

namespace engine {

class LengthJoint2D : public AnchoredJoint2D {
 public:
  float distance() const { return distance_; }
  /// Setting the distance switches autoConfigureDistance off.
  void setDistance(float value);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void setAutoConfigureDistance(bool value);

  template <class V>
  void Fields(V& v) {
    AnchoredJoint2D::Fields(v);
    v("distance", distance_);
    v("autoConfigureDistance", autoConfigureDistance_);
  }

 protected:
  LengthJoint2D() : AnchoredJoint2D(false) {}
  b2Joint* CreateNative(const Frame& frame) override;
  void ForgetConfiguredValues() override;
  /// The limits the joint should have now, between its two bodies.
  virtual physics::DistanceLimits Limits(const b2Body* a, const b2Body* b) const = 0;
  /// Puts the current limits on the built joint, if there is one.
  void ApplyLengths();

  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;

 private:
  bool distanceConfigured_ = false;
};

}  // namespace engine
