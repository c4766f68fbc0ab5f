/*
 * Decides by layer name whether an object is a fighter's body or a bullet. Both public functions
 * pass their own list to OnLayerNamed, which gives false for a null object.
 */
#include "hazards/HazardRules.h"

#include "platform/core/GameObject.h"
#include "platform/physics/LayerMask.h"

namespace Brawler {

namespace {
bool OnLayerNamed(const engine::GameObject* go, std::initializer_list<std::string_view> names) {
  if (!go) return false;
  for (std::string_view name : names) {
    const int layer = engine::LayerMask::NameToLayer(name);
    // A name without a layer gives a negative index and is passed over.
    if (layer >= 0 && go->layer() == layer) return true;
  }
  return false;
}
}  // namespace

bool OnFighterBodyLayer(const engine::GameObject* go) {
  return OnLayerNamed(go, {"body", "enemyBody", "body3", "body4"});
}

bool OnBulletLayer(const engine::GameObject* go) {
  return OnLayerNamed(go, {"playerBullet", "enemyBullet", "playerBullet2", "enemyBullet2", "turretBullet"});
}

}  // namespace Brawler
