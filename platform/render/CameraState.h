#pragma once
// What a virtual camera computes each frame and hands to the brain: where the camera is (its
// raw position plus the corrections that extensions add), its lens and its aspect.
#include "platform/core/Math.h"

namespace engine {

/// The stages of a virtual camera's pipeline; extensions run after each of them.
enum class CameraStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

struct LensSettings {
  float orthographicSize = 5.0f;
  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize);
  }
};

struct CameraState {
  LensSettings lens;
  Vector2 rawPosition;          // where the body stage put the camera
  Vector2 positionCorrection;   // what extensions add (look-down, confiner, shakes)
  float rotation = 0.0f;        // degrees
  float aspect = 16.0f / 9.0f;  // of the camera it drives
  Vector2 finalPosition() const { return rawPosition + positionCorrection; }
  /// Blends two states (t 0: a, 1: b).
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

/// The rig's damper: moves the fraction of `initial` that leaves 1% of it after `dampTime`
/// seconds; 0 (or less) damping moves all of it at once.
namespace Damper {
float Damp(float initial, float dampTime, float deltaTime);
Vector2 Damp(Vector2 initial, Vector2 dampTime, float deltaTime);
Vector2 Damp(Vector2 initial, float dampTime, float deltaTime);
}  // namespace Damper

}  // namespace engine
