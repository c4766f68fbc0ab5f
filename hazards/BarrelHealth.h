#pragma once
// The explosive barrel: broken, it waits 0.75 s, then blasts everything damageable in its blast
// circle (the first five colliders found, on every layer, other barrels included, so that blasts
// chain), keeps the blast collider on for `explosionTime`, and 0.3 s later switches off its root.
// Each victim is hit once through the damage entry: offline the ledger books and applies it (the
// one-more-chance offer first); online only the master client sends the booking and the hit. The
// ledger is the victim's own (the one its fighter registered with), so a barrel needs none itself and
// works in a scene without a match.
#include <array>
#include <vector>

#include "hazards/ObjectHealth.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Animator.h"

namespace Brawler::Obstacle {

class BarrelHealth : public ObjectHealth {
 public:
  static constexpr float kFuseSeconds = 0.75f;
  static constexpr float kSwitchOffSeconds = 0.3f;
  static constexpr int kBlastSlots = 5;

  engine::Ref<engine::CircleCollider2D> explosionCol;
  float explosionTime = 0.2f;
  float damage = 40;
  engine::Ref<engine::Animator> anim;

  // --- Run time ---
  int explosionAnim = 0;
  std::vector<HealthSystem::IDamageable*> objToDamage;
  std::array<engine::Collider2D*, kBlastSlots> objectsInExplosion{};
  /// The blasts so far (one per death).
  int blasts = 0;

  template <class V>
  void Fields(V& v) {
    ObjectHealth::Fields(v);
    v("explosionCol", explosionCol);
    v("explosionTime", explosionTime);
    v("damage", damage);
    v("anim", anim);
  }

  void Explosion();
  void ApplyDamage(HealthSystem::IDamageable& d, bool onBody);
  void DisableCollider();
  void DisableGo();
  const char* Kind() const override { return "BarrelHealth"; }
  /// Whose collider a blast found: the damageable on its object, or for a fighter's body part the
  /// one on its parent.
  static HealthSystem::IDamageable* BlastOwner(engine::Collider2D& c);

 protected:
  void AwakeVirtual() override;
  void DeathCustom() override;
};

}  // namespace Brawler::Obstacle
