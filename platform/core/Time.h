#pragma once
// Game time of the running engine. Scaled values follow `timeScale`; unscaled and real-time values
// do not. During a physics step, deltaTime is the fixed step and time is the fixed time.

namespace engine {

struct TimeState {
  double time = 0.0;  // scaled game time at the start of this frame
  double unscaledTime = 0.0;
  double realtime = 0.0;  // real seconds since start (the frame clock's seconds when headless)
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  long frameCount = 0;
  bool inFixedTimeStep = false;
  double fixedAccumulator = 0.0;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedTime();
  static float timeScale();
  static float fixedDeltaTime();
  static float maximumDeltaTime();
  static long frameCount();
  static bool inFixedTimeStep();

  /// Negative values are taken as 0.
  static void SetTimeScale(float scale);
  /// The physics step; values below 0.0001 s are raised to it.
  static void SetFixedDeltaTime(float step);
  static void SetMaximumDeltaTime(float value);
};

}  // namespace engine
