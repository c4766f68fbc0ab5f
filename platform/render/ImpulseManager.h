#pragma once
// Camera shakes in flight: each impulse is a velocity (direction and strength) at a place, with
// an envelope (attack, sustain, decay) over time, felt fully within its impact radius and
// fading out over the dissipation distance beyond it. Listeners ask for the sum of the
// displacements at their position.
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct ImpulseEvent {
  Vector2 position;
  Vector2 velocity{0.0f, -1.0f};
  double startTime = 0.0;
  float attackTime = 0.0f;
  float sustainTime = 0.2f;
  float decayTime = 0.7f;
  float frequency = 8.0f;  // shakes per second
  float impactRadius = 100.0f;
  float dissipationDistance = 1000.0f;
  float phase = 0.0f;

  float duration() const { return attackTime + sustainTime + decayTime; }
  /// 0..1: how strong the impulse is `t` seconds after it started.
  float Envelope(float t) const;
  /// The displacement it gives a listener at `listener` at time `now`.
  Vector2 Displacement(double now, Vector2 listener) const;
};

class ImpulseManager {
 public:
  void Add(ImpulseEvent event);
  /// The sum of every live impulse's displacement at `listener`; forgets finished ones.
  Vector2 GetDisplacement(Vector2 listener, double now);
  int ActiveCount(double now) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<ImpulseEvent> events_;
  float nextPhase_ = 0.0f;
};

}  // namespace engine
