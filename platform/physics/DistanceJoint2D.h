#pragma once
// A rigid link that keeps two anchor points `distance` apart, or, with maxDistanceOnly, at most that
// far apart (a rope).
#include "platform/physics/LengthJoint2D.h"

namespace engine {

class DistanceJoint2D : public LengthJoint2D {
 public:
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void setMaxDistanceOnly(bool value);

  template <class V>
  void Fields(V& v) {
    LengthJoint2D::Fields(v);
    v("maxDistanceOnly", maxDistanceOnly_);
  }

 protected:
  physics::DistanceLimits Limits(const b2Body* a, const b2Body* b) const override;

 private:
  bool maxDistanceOnly_ = false;
};

}  // namespace engine
