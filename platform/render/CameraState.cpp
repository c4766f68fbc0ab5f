/*
 * Blends two camera states and supplies the exponential damping used to ease a value over time.
 */
#include "platform/render/CameraState.h"

#include <cmath>

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  CameraState s = b;
  // Final positions are blended into the raw one, so the correction must be cleared or it would
  // count twice.
  s.rawPosition = Vector2::Lerp(a.finalPosition(), b.finalPosition(), t);
  s.positionCorrection = {};
  s.lens.orthographicSize = Mathf::Lerp(a.lens.orthographicSize, b.lens.orthographicSize, t);
  s.rotation = Mathf::LerpAngle(a.rotation, b.rotation, t);
  return s;
}

namespace Damper {

float Damp(float initial, float dampTime, float deltaTime) {
  if (dampTime <= 1e-4f || deltaTime < 0.0f || std::abs(initial) < 1e-6f) return initial;
  constexpr float kLogResidual = -4.605170186f;  // ln(0.01)
  // With dampTime 1 and deltaTime 0.5, 10% remains and 0.9 of `initial` is returned. Two steps of
  // 0.25 leave the same 10%, so frame rate does not matter.
  return initial * (1.0f - std::exp(kLogResidual * deltaTime / dampTime));
}

Vector2 Damp(Vector2 initial, Vector2 dampTime, float deltaTime) {
  return {Damp(initial.x, dampTime.x, deltaTime), Damp(initial.y, dampTime.y, deltaTime)};
}

Vector2 Damp(Vector2 initial, float dampTime, float deltaTime) {
  return Damp(initial, {dampTime, dampTime}, deltaTime);
}

}  // namespace Damper
}  // namespace engine
