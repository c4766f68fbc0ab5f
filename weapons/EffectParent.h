#pragma once
// Small switches of pooled effects, so that an effect goes back to its pool when it is done:
// - EffectParent: when its particle system stops, its object is switched off and leaves the object
//   it was stuck to (an effect parented to what it hit).
// - EffectParentDisable: when its particle system stops, it switches off its own object
//   (`disableThis`), else `disableTarget` when one is set, else its parent's object.
// - DropParentOnDisable: leaves its parent when the component is switched off while its object
//   stays active.
// The particle systems tell them with the "Callback" stop action.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Brawler::Weapons {

class EffectParent : public engine::Component {
 public:
  void Awake() override;
  /// The effect's particle system has stopped.
  void OnParticleSystemStopped();
};

class EffectParentDisable : public engine::Component {
 public:
  bool disableThis = false;
  engine::Ref<engine::GameObject> disableTarget;

  template <class V>
  void Fields(V& v) {
    v("disableThis", disableThis);
    v("disableTarget", disableTarget);
  }

  void Awake() override;
  void OnParticleSystemStopped();
};

class DropParentOnDisable : public engine::Component {
 public:
  void OnDisable() override;
};

}  // namespace Brawler::Weapons
