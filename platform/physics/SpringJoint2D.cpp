#include "platform/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {
namespace {

float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// Beyond these a spring is as stiff as a rod already, and larger numbers only overflow.
constexpr float kMaxFrequency = 1000.0f;
constexpr float kMaxDampingRatio = 1000.0f;

}  // namespace

void SpringJoint2D::setFrequency(float hertz) {
  if (!std::isfinite(hertz)) return;
  frequency_ = std::max(hertz, 0.0f);
  ApplyLengths();
}

void SpringJoint2D::setDampingRatio(float value) {
  if (!std::isfinite(value)) return;
  dampingRatio_ = std::max(value, 0.0f);
  ApplyLengths();
}

void SpringJoint2D::BeforeStep() { ApplyLengths(); }

physics::DistanceLimits SpringJoint2D::Limits(const b2Body* a, const b2Body* b) const {
  physics::DistanceLimits limits;
  limits.length = std::max(NonNegative(distance_), b2_linearSlop);
  const float hertz = std::min(NonNegative(frequency_), kMaxFrequency);
  if (hertz > 0.0f) {
    // A spring: free to stretch and shrink, pulled toward its length.
    limits.minLength = 0.0f;
    limits.maxLength = physics::kUnboundedLength;
    b2LinearStiffness(limits.stiffness, limits.damping, hertz, std::min(NonNegative(dampingRatio_), kMaxDampingRatio),
                      a, b);
  } else {
    // No frequency: a rigid rod of that length.
    limits.minLength = limits.maxLength = limits.length;
  }
  return limits;
}

}  // namespace engine
