#pragma once
// A particle effect a shield bubble plays: once for a hit or an attack, or as its end, after which
// it detaches the given object from its parent and switches it off (a spent bubble goes back to its
// pool). `isPlaying` is true only while an end effect runs.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Effects {

class IEffectPlayer {
 public:
  virtual ~IEffectPlayer() = default;
  virtual void PlayEffect() = 0;
  virtual void PlayEnd(engine::GameObject* go) = 0;
};

class EffectPlayer : public engine::Component, public IEffectPlayer {
 public:
  engine::Ref<engine::ParticleSystem> effect;
  bool playOnAwake = false;
  bool loop = false;
  bool isPlaying = false;

  template <class V>
  void Fields(V& v) {
    v("effect", effect);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
  }

  void Awake() override;
  /// A player switched off in the middle of its end effect is free again: a reused bubble that
  /// was spent by hits must be able to end (and be detached) once more.
  void OnDisable() override;
  void PlayEffect() override;
  void PlayEnd(engine::GameObject* go) override;
  bool IsPlaying() const { return isPlaying; }

 private:
  engine::ParticleSystem* Effect();
  engine::Routine End(engine::Ref<engine::GameObject> go);
};

}  // namespace Brawler::Effects
