#pragma once
// On the dragon gun's animated object: its clip's animation event "PlayEffectDragonGun" plays
// every one of the gun's particle systems.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Weapons {

class GunsAnimationEvent : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> systemsForDragonGun;

  template <class V>
  void Fields(V& v) {
    v("systemsForDragonGun", systemsForDragonGun);
  }

  void Awake() override;
  void PlayEffectDragonGun();
};

}  // namespace Brawler::Weapons
