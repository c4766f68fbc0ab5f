#pragma once
// The lengths and softness of a Box2D distance joint, as the spring and distance joints set them.
#include <box2d/box2d.h>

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

  void ApplyTo(b2DistanceJointDef& def) const {
    def.length = length;
    def.minLength = minLength;
    def.maxLength = maxLength;
    def.stiffness = stiffness;
    def.damping = damping;
  }
  /// Sets the joint when something changed (which also wakes its bodies).
  void ApplyTo(b2DistanceJoint& joint) const {
    if (joint.GetLength() == b2Max(length, b2_linearSlop) && joint.GetMinLength() == b2Max(minLength, b2_linearSlop) &&
        joint.GetMaxLength() == b2Max(maxLength, joint.GetMinLength()) && joint.GetStiffness() == stiffness &&
        joint.GetDamping() == damping)
      return;
    joint.GetBodyA()->SetAwake(true);
    joint.GetBodyB()->SetAwake(true);
    joint.SetLength(length);
    joint.SetMaxLength(kUnboundedLength);  // Box2D keeps min <= max: open up first
    joint.SetMinLength(minLength);
    joint.SetMaxLength(maxLength);
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
  }
};

}  // namespace engine::physics
