#include "platform/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

void DistanceJoint2D::setMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  ApplyLengths();
}

physics::DistanceLimits DistanceJoint2D::Limits(const b2Body* /*a*/, const b2Body* /*b*/) const {
  physics::DistanceLimits limits;
  limits.length = std::max(std::isfinite(distance_) ? distance_ : 0.0f, b2_linearSlop);
  limits.minLength = maxDistanceOnly_ ? 0.0f : limits.length;  // a rope only stops it going further
  limits.maxLength = limits.length;
  return limits;
}

}  // namespace engine
