#pragma once
// A rigid link that keeps two anchor points `distance` apart, or, with maxDistanceOnly, at most that
// far apart (a rope).
#include "platform/physics/AnchoredJoint2D.h"

namespace engine::physics {
struct DistanceLimits;
}

namespace engine {

class DistanceJoint2D : public AnchoredJoint2D {
 public:
  DistanceJoint2D() : AnchoredJoint2D(false) {}
  float distance() const { return distance_; }
  /// Setting the distance switches autoConfigureDistance off.
  void setDistance(float value);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void setAutoConfigureDistance(bool value);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void setMaxDistanceOnly(bool value);

  template <class V>
  void Fields(V& v) {
    AnchoredJoint2D::Fields(v);
    v("distance", distance_);
    v("autoConfigureDistance", autoConfigureDistance_);
    v("maxDistanceOnly", maxDistanceOnly_);
  }

 protected:
  b2Joint* CreateNative(const Frame& frame) override;
  void ForgetConfiguredValues() override;

 private:
  void ApplyLengths();
  physics::DistanceLimits Limits() const;

  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  bool distanceConfigured_ = false;
  bool maxDistanceOnly_ = false;
};

}  // namespace engine
