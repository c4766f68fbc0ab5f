#pragma once
// A timed area blast: switched on, it burns its fuse, then shows its effect and hurts every fighter
// inside its circle once with the full damage (no dealer), and switches itself off after the blast.
// Things that are no fighter are left alone. Offline (and on a fighter already dead) the hit is dealt
// here; online the master client decides it for both devices.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "weapons/ImpactEffectsList.h"

namespace Brawler::HealthSystem {
class IDamageable;
}

namespace Brawler::Weapons {

class Bomb : public engine::Component {
 public:
  /// Colliders one blast looks at. A jointed fighter has many limbs, so the buffer holds several
  /// fighters' worth.
  static constexpr int kMaxColliders = 64;

  // --- Set with the template ---
  float timeBeforeTheExplosion = 2;
  float explosionTime = 0.1f;
  /// The name of the impact asset (damage, push and the body effect).
  std::string effectsList = "Bomb";
  engine::Ref<engine::CircleCollider2D> explosionCol;
  engine::LayerMask layerToExplode;

  // --- Run time ---
  std::shared_ptr<const ImpactEffectsList> effects;
  engine::Ref<engine::GameObject> effect;
  /// Fighters the last blast hurt (for tests and the report).
  int lastBlastHits = 0;
  bool exploded = false;

  template <class V>
  void Fields(V& v) {
    v("timeBeforeTheExplosion", timeBeforeTheExplosion);
    v("explosionTime", explosionTime);
    v("effectsList", effectsList);
    v("explosionCol", explosionCol);
    v("layerToExplode", layerToExplode);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The blast now: every fighter in the circle is hurt once.
  void Explode();

 private:
  engine::Routine Fuse();
  void BombHit(HealthSystem::IDamageable& victim);
  engine::Coroutine fuse_;
  std::array<engine::Collider2D*, kMaxColliders> resultsCol_{};
  std::vector<HealthSystem::IDamageable*> objToDamage_;
};

}  // namespace Brawler::Weapons
