#pragma once
// Fires camera shakes: a script calls GenerateImpulse (with its default velocity, a force that
// scales it, or a velocity of its own) and every impulse listener in reach shakes its camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace engine {

class ImpulseSource : public Component {
 public:
  void GenerateImpulse() { GenerateImpulseAt(transform()->position(), defaultVelocity_); }
  void GenerateImpulseWithForce(float force) { GenerateImpulseAt(transform()->position(), defaultVelocity_ * force); }
  void GenerateImpulse(Vector2 velocity) { GenerateImpulseAt(transform()->position(), velocity); }
  /// Fires at a place with a velocity (its length is the strength, in world units). Nothing
  /// happens when no camera brain listens.
  void GenerateImpulseAt(Vector2 position, Vector2 velocity);

  Vector2 defaultVelocity() const { return defaultVelocity_; }
  void setDefaultVelocity(Vector2 v) { defaultVelocity_ = v; }
  float amplitudeGain() const { return amplitudeGain_; }
  void setAmplitudeGain(float g) { amplitudeGain_ = g; }
  float frequency() const { return frequency_; }
  void setFrequency(float f) { frequency_ = f; }
  void setEnvelope(float attack, float sustain, float decay) {
    attackTime_ = attack;
    sustainTime_ = sustain;
    decayTime_ = decay;
  }
  float impactRadius() const { return impactRadius_; }
  void setImpactRadius(float r) { impactRadius_ = r; }
  float dissipationDistance() const { return dissipationDistance_; }
  void setDissipationDistance(float d) { dissipationDistance_ = d; }

  template <class V>
  void Fields(V& v) {
    v("defaultVelocity", defaultVelocity_);
    v("amplitudeGain", amplitudeGain_);
    v("frequency", frequency_);
    v("attackTime", attackTime_);
    v("sustainTime", sustainTime_);
    v("decayTime", decayTime_);
    v("impactRadius", impactRadius_);
    v("dissipationDistance", dissipationDistance_);
  }

 private:
  Vector2 defaultVelocity_{0.0f, -0.25f};
  float amplitudeGain_ = 1.0f;
  float frequency_ = 8.0f;
  float attackTime_ = 0.0f;
  float sustainTime_ = 0.2f;
  float decayTime_ = 0.7f;
  float impactRadius_ = 100.0f;
  float dissipationDistance_ = 1000.0f;
};

}  // namespace engine
