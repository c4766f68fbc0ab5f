/*
 * Copies one set of lengths and softness into a joint definition before creation, or into a live
 * joint.
 */
#include "platform/physics/DistanceLimits.h"

#include <box2d/box2d.h>

namespace engine::physics {

void DistanceLimits::ApplyTo(b2DistanceJointDef& def) const {
  def.length = length;
  def.minLength = minLength;
  def.maxLength = maxLength;
  def.stiffness = stiffness;
  def.damping = damping;
}

void DistanceLimits::ApplyTo(b2DistanceJoint& joint) const {
  // Box2D raises lengths to at least b2_linearSlop, so a minLength of 0 reads back as
  // b2_linearSlop; comparing raw values would find a change and wake the bodies on every call.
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

}  // namespace engine::physics
