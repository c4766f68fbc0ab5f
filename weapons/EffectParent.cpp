/*
 * Switches off effect objects, or detaches them from their parent, when a particle system reports
 * its stop or a component is disabled.
 */
#include "weapons/EffectParent.h"

#include "platform/core/Transform.h"

namespace Brawler::Weapons {

void EffectParent::Awake() {
  RegisterMessage("OnParticleSystemStopped", [this] { OnParticleSystemStopped(); });
}

void EffectParent::OnParticleSystemStopped() {
  gameObject()->SetActive(false);
  transform()->SetParent(nullptr, true);
}

void EffectParentDisable::Awake() {
  RegisterMessage("OnParticleSystemStopped", [this] { OnParticleSystemStopped(); });
}

void EffectParentDisable::OnParticleSystemStopped() {
  if (disableThis) {
    gameObject()->SetActive(false);
  } else if (engine::GameObject* target = disableTarget.get()) {
    target->SetActive(false);
  } else if (engine::Transform* parent = transform()->parent()) {
    parent->gameObject()->SetActive(false);
  }
}

void DropParentOnDisable::OnDisable() {
  // Switching off the object or an ancestor disables this component too; the test keeps the parent
  // in that case.
  if (gameObject()->activeInHierarchy()) transform()->SetParent(nullptr, true);
}

}  // namespace Brawler::Weapons
