/*
 * Registers a handler for the animation event on waking; when the event arrives, each particle
 * system still present starts playing.
 */
#include "weapons/GunsAnimationEvent.h"

namespace Brawler::Weapons {

void GunsAnimationEvent::Awake() {
  RegisterMessage("PlayEffectDragonGun", [this] { PlayEffectDragonGun(); });
}

void GunsAnimationEvent::PlayEffectDragonGun() {
  for (const auto& system : systemsForDragonGun)
    if (engine::ParticleSystem* s = system.get()) s->Play();
}

}  // namespace Brawler::Weapons
