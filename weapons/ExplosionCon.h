#pragma once
// An explosive projectile: a rocket explodes on any contact, a fused grenade (`grenadeBodyTime`)
// bounces off walls and explodes when its fuse burns down or at once on a body. The blast hurts every
// damageable inside its circle once, with the full damage, and never its own shooter unless
// `explodeAllBodies` (or `noTarget`).
#include <array>
#include <vector>

#include "platform/physics/CircleCollider2D.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Weapons {

class ExplosionCon : public CollisionEffectsController {
 public:
  static constexpr int kMaxColliders = 20;

  bool grenadeBodyTime = false;
  bool explodeAllBodies = false;
  float timeToExplosion = 3;
  engine::Ref<engine::CircleCollider2D> explosionCol;
  float explosionTime = 0.1f;
  bool exploded = false;
  int explosionMask = 0;
  /// How many damageables the last blast hurt (for tests and the report).
  int lastBlastHits = 0;
  /// How many blasts this object has made since it was made (for tests and the report).
  int blasts = 0;

  template <class V>
  void Fields(V& v) {
    CollisionEffectsController::Fields(v);
    v("grenadeBodyTime", grenadeBodyTime);
    v("explodeAllBodies", explodeAllBodies);
    v("timeToExplosion", timeToExplosion);
    v("explosionCol", explosionCol);
    v("explosionTime", explosionTime);
  }

  /// Explodes now with the body effect and sound (once).
  void ExplosionWithEffect();

 protected:
  void EnableVirtual() override;
  void CollisionVirtual(const engine::Collision2D& other) override;

 private:
  void Explosion();
  void BlastHit(HealthSystem::IDamageable& victim);
  engine::Routine Fuse();
  engine::Routine BlastEnd();
  engine::Coroutine fuse_;
  std::array<engine::Collider2D*, kMaxColliders> objectsInExplosion_{};
  std::vector<HealthSystem::IDamageable*> objToDamage_;
};

}  // namespace Brawler::Weapons
