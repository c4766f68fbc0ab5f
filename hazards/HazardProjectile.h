#pragma once
// The projectile of a turret or laser turret: a copy from the level's pool (this device's own copy,
// each device firing its own on the master's call), or made from its template in a scene without a
// pool. None when the pool has no free copy: the shot is skipped.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
}
namespace Brawler::Weapons {
class CollisionEffectsController;
}

namespace Brawler::Hazards {

/// A switched-off projectile at `at`, turned to `degrees`, that belongs to no fighter; null when there
/// is none to take (logged once per template and scene).
Weapons::CollisionEffectsController* TakeProjectile(const engine::PrefabRef& prefab, engine::Vector2 at, float degrees);

}  // namespace Brawler::Hazards
