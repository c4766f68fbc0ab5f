#pragma once
// The lengths and softness of a Box2D distance joint, as the spring and distance joints set them.

class b2DistanceJoint;
struct b2DistanceJointDef;

namespace engine::physics {

/// "No upper bound" for a distance joint. It is finite on purpose: Box2D turns an infinite bound
/// between two bodies without mass (both kinematic) into NaN velocities.
inline constexpr float kUnboundedLength = 100000.0f;

struct DistanceLimits {
  float length = 1.0f;
  float minLength = 1.0f;
  float maxLength = 1.0f;
  float stiffness = 0.0f;
  float damping = 0.0f;

  void ApplyTo(b2DistanceJointDef& def) const;
  /// Sets the joint when something changed (which also wakes its bodies).
  void ApplyTo(b2DistanceJoint& joint) const;
};

}  // namespace engine::physics
