#pragma once
// A spring between two anchor points: it pulls them toward `distance` apart, oscillating at
// `frequency` (hertz) and calmed by `dampingRatio` (0 none, 1 critical). A frequency of 0 makes it a
// rigid rod of that length. Frequency and damping may be changed every step.
#include "platform/physics/LengthJoint2D.h"

namespace engine {

class SpringJoint2D : public LengthJoint2D {
 public:
  float frequency() const { return frequency_; }
  void setFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(float value);

  template <class V>
  void Fields(V& v) {
    LengthJoint2D::Fields(v);
    v("frequency", frequency_);
    v("dampingRatio", dampingRatio_);
  }

 protected:
  void BeforeStep() override;
  physics::DistanceLimits Limits(const b2Body* a, const b2Body* b) const override;

 private:
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};

}  // namespace engine
