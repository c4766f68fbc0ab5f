#pragma once
// The ameba an ameba boost releases: a pooled blob that hunts the first other fighter, steering
// round obstacles with three short feelers, and explodes once on touching a fighter's body, when its
// time is up or when it is shot to 0 health. Its blast hurts, once each, the damageables on its
// aim's layer inside the blast circle (at most ten colliders), through DamageEntry without a dealer.
// It takes its picker's layer, so the layer matrix keeps it off the picker's own body.
#include <array>
#include <vector>

#include "fighters/Health.h"
#include "foundation/BoostData.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Boosts {

class SuperAmeba : public HealthSystem::Health {
 public:
  static constexpr int kBlastSlots = 10;
  static constexpr float kBlastDeathForce = 250;

  std::vector<engine::Ref<Targets::Target>> targets;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::CircleCollider2D> trigger;
  /// The layers its feelers see.
  engine::LayerMask mask;
  engine::Ref<engine::ParticleSystem> main, exp;
  engine::Ref<Targets::Target> pickupedTarget, currentAim;
  bool isExplouded = false;
  float explosionTime = 0.3f;
  engine::Ref<engine::CircleCollider2D> explosionCol;
  int layerToExplode = 0;
  BoostData data;
  float sensorLength = 1;
  bool isHit = false;
  float lastMagnitude = 0;
  /// Explosions and damageables hit, for tests and the report.
  int explosions = 0;
  int lastBlastHits = 0;

  template <class V>
  void Fields(V& v) {
    Health::Fields(v);
    v("mask", mask);
    v("main", main);
    v("exp", exp);
    v("explosionTime", explosionTime);
    v("explosionCol", explosionCol);
    v("sensorLength", sensorLength);
  }

  void OnValidate() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) override;
  void TakeDamageNetwork(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal, float deathForce,
                         int bodyRBid) override;

  void StartHunting(Targets::Target* pickedTarget, float speed, float workTime, float health);
  /// Explodes once.
  void Exp();

 private:
  engine::Routine Hunt(float speed, float workTime);
  void Sensors(engine::Vector2 toAim, float s);
  void DisableCollider();
};

}  // namespace Brawler::Boosts
