/*
 * Takes a projectile object from the pool or makes one from its prefab, checks that it has
 * collision effects, then places it and clears its owner. The caller gets null when any of these
 * steps yields nothing.
 */
#include "hazards/HazardProjectile.h"

#include "foundation/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Hazards {

Weapons::CollisionEffectsController* TakeProjectile(const engine::PrefabRef& prefab, engine::Vector2 at,
                                                    float degrees) {
  if (prefab.empty()) return nullptr;
  engine::GameObject* go = nullptr;
  if (ObjectPooler* pool = ObjectPooler::instance; pool && pool->Holds(prefab)) {
    go = pool->GetPooledBullet(prefab, at, degrees).first;
  } else if (engine::Prefabs::Exists(prefab.name)) {
    go = prefab.Instantiate(at, degrees, nullptr);
    if (go) go->SetActive(false);
  }
  // Also reached when the pool holds the prefab but hands out nothing: the template branch is not
  // tried then.
  if (!go) return nullptr;
  auto* projectile = go->GetComponent<Weapons::CollisionEffectsController>();
  if (!projectile) {
    engine::Log::Warning("Hazard projectile " + prefab.name + " has no collision effects; not fired");
    go->SetActive(false);
    return nullptr;
  }
  go->transform()->setPosition(at);
  go->transform()->setRotation(degrees);
  // Set on each take, because a pooled copy can come back from an earlier use.
  projectile->noTarget = true;
  projectile->shootedUnit = nullptr;
  return projectile;
}

}  // namespace Brawler::Hazards
