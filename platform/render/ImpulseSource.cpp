/*
 * Builds one impulse from the component's settings, raising negative times, distances and
 * frequency to 0, and gives each camera brain a copy, started on the unscaled clock if that brain
 * ignores the time scale.
 */
#include "platform/render/ImpulseSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/CameraBrain.h"

namespace engine {

void ImpulseSource::GenerateImpulseAt(Vector2 position, Vector2 velocity) {
  // A NaN let in here would spread through the summed displacement while the impulse lasts.
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return;
  ImpulseEvent e;
  e.position = position;
  e.velocity = velocity * amplitudeGain_;
  e.startTime = Time::time();
  e.attackTime = std::max(0.0f, attackTime_);
  e.sustainTime = std::max(0.0f, sustainTime_);
  e.decayTime = std::max(0.0f, decayTime_);
  e.frequency = std::max(0.0f, frequency_);
  e.impactRadius = std::max(0.0f, impactRadius_);
  e.dissipationDistance = std::max(0.0f, dissipationDistance_);
  for (CameraBrain* brain : Engine::Get().FindObjectsOfType<CameraBrain>()) {
    ImpulseEvent copy = e;
    if (brain->ignoreTimeScale()) copy.startTime = Time::unscaledTime();
    brain->impulses().Add(copy);
  }
}

}  // namespace engine
