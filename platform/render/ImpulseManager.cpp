/*
 * Turns timed impulses into one offset for a listener: each one's strength over time is multiplied
 * by its fade over distance and by a wobble on two axes, and the results are added.
 * GetDisplacement drops finished events before it sums, while ActiveCount applies the same age
 * test and leaves the list alone. The times passed in must come from the clock that set startTime.
 */
#include "platform/render/ImpulseManager.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ImpulseEvent::Envelope(float t) const {
  if (t < 0.0f) return 0.0f;
  if (t < attackTime) return Mathf::SmoothStep(0.0f, 1.0f, t / attackTime);
  t -= attackTime;
  if (t <= sustainTime) return 1.0f;
  t -= sustainTime;
  // Because this returns first, a decayTime of 0 never reaches the division below.
  if (t >= decayTime) return 0.0f;
  return 1.0f - Mathf::SmoothStep(0.0f, 1.0f, t / decayTime);
}

Vector2 ImpulseEvent::Displacement(double now, Vector2 listener) const {
  float t = static_cast<float>(now - startTime);
  float envelope = Envelope(t);
  if (envelope <= 0.0f) return {};
  float distance = Vector2::Distance(listener, position);
  float reach = 1.0f;
  if (distance > impactRadius) {
    // With a radius of 100 and a dissipation distance of 1000, a listener 600 away gets a fade of
    // 0.5.
    float fade = dissipationDistance > 1e-4f ? (distance - impactRadius) / dissipationDistance : 1.0f;
    reach = 1.0f - Mathf::SmoothStep(0.0f, 1.0f, fade);
  }
  if (reach <= 0.0f) return {};
  // A wobble along the impulse's direction with a smaller one across it.
  float w = 2.0f * Mathf::PI * frequency * t;
  float along = 0.65f * std::sin(w + phase) + 0.35f * std::sin(1.7f * w + 2.0f * phase + 1.0f);
  float across = 0.3f * std::sin(1.3f * w + phase + 2.0f);
  return (velocity * along + Vector2::Perpendicular(velocity) * across) * (envelope * reach);
}

void ImpulseManager::Add(ImpulseEvent event) {
  event.phase = nextPhase_;
  nextPhase_ = std::fmod(nextPhase_ + 2.39996f, 2.0f * Mathf::PI);  // successive shakes differ
  events_.push_back(event);
}

Vector2 ImpulseManager::GetDisplacement(Vector2 listener, double now) {
  std::erase_if(events_, [&](const ImpulseEvent& e) { return now - e.startTime > e.duration(); });
  Vector2 sum{};
  for (const ImpulseEvent& e : events_) sum += e.Displacement(now, listener);
  return sum;
}

int ImpulseManager::ActiveCount(double now) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [&](const ImpulseEvent& e) { return now - e.startTime <= e.duration(); }));
}

}  // namespace engine
