/*
 * Moves a value toward a target in one eased step, with the speed carried between calls by the
 * caller.
 */
#include "platform/core/Math.h"

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x), the decay over this step, without calling the library function.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // True when the step went past the target: it then lands exactly there, and the velocity becomes
  // 0.
  if ((original - current > 0.0f) == (result > original)) {
    result = original;
    velocity = deltaTime > 0.0f ? (result - original) / deltaTime : 0.0f;
  }
  return result;
}

}  // namespace engine::Mathf
