#pragma once
// A spring between two anchor points: it pulls them toward `distance` apart, oscillating at
// `frequency` (hertz) and calmed by `dampingRatio` (0 none, 1 critical). A frequency of 0 makes it a
// rigid rod of that length. Frequency and damping may be changed every step.
#include "platform/physics/AnchoredJoint2D.h"

namespace engine::physics {
struct DistanceLimits;
}

namespace engine {

class SpringJoint2D : public AnchoredJoint2D {
 public:
  SpringJoint2D() : AnchoredJoint2D(false) {}
  float distance() const { return distance_; }
  /// Setting the distance switches autoConfigureDistance off.
  void setDistance(float value);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void setAutoConfigureDistance(bool value);
  float frequency() const { return frequency_; }
  void setFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(float value);

  template <class V>
  void Fields(V& v) {
    AnchoredJoint2D::Fields(v);
    v("distance", distance_);
    v("autoConfigureDistance", autoConfigureDistance_);
    v("frequency", frequency_);
    v("dampingRatio", dampingRatio_);
  }

 protected:
  b2Joint* CreateNative(const Frame& frame) override;
  void BeforeStep() override;
  void ForgetConfiguredValues() override;

 private:
  void ApplySpring();
  physics::DistanceLimits Limits(const b2Body* a, const b2Body* b) const;

  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  bool distanceConfigured_ = false;
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};

}  // namespace engine
