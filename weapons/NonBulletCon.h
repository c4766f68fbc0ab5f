#pragma once
// A blade (the saw gun's saws, traps' saws): every contact pushes what it touched away at the contact
// point and hurts it, its own owner included; without a damage cooldown it hurts on every contact.
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Weapons {

class NonBulletCon : public CollisionEffectsController {
 public:
  float nonBulletImpactForce = 5;

  template <class V>
  void Fields(V& v) {
    CollisionEffectsController::Fields(v);
    v("nonBulletImpactForce", nonBulletImpactForce);
  }

  /// "NonBulletForceNetwork": the master's push on the body of view `id`.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void NonBulletForceNetwork(int id, engine::Vector2 normal, engine::Vector2 point);

 protected:
  void EnableVirtual() override { noTarget = true; }
  void CollisionVirtual(const engine::Collision2D& other) override;

 private:
  void ImpactPush(const engine::Collision2D& other);
};

}  // namespace Brawler::Weapons
