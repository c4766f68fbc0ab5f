#pragma once
// A damageable shield of an older make, kept so that scene data holding it still loads; nothing in
// the game refers to it. It has a defence, which takes `Absorb` percent of each hit while any is
// left, and a health, which takes the rest while it is above 0. Remote hits do nothing to it.
#include <vector>

#include "fighters/IDamageable.h"
#include "fighters/Target.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::Defence {

class IDefensible {
 public:
  virtual ~IDefensible() = default;
  virtual float Defence() const = 0;
  virtual void SetDefence(float value) = 0;
  virtual float Absorb() const = 0;
  virtual void SetAbsorb(float value) = 0;
  virtual void ModifyDefence(float amount) = 0;
};

class IHealth {
 public:
  virtual ~IHealth() = default;
  virtual float Health() const = 0;
  virtual void SetHealth(float value) = 0;
  virtual void ModifyHealth(float amount) = 0;
};

class Shield : public engine::Component, public IDefensible, public IHealth, public HealthSystem::IDamageable {
 public:
  float defence = 0;
  /// The share of each hit, in percent, the defence takes.
  float absorb = 0;
  float health = 0;
  bool alive = true;
  std::vector<engine::Ref<engine::Rigidbody2D>> bodyParts;
  engine::Ref<Targets::Target> currentHealthUser;
  engine::Ref<Targets::Target> damageFrom;

  template <class V>
  void Fields(V& v) {
    v("Defence", defence);
    v("Absorb", absorb);
    v("Health", health);
    v("alive", alive);
    v("bodyParts", bodyParts);
  }

  // --- IDefensible ---
  float Defence() const override { return defence; }
  void SetDefence(float value) override { defence = value; }
  float Absorb() const override { return absorb; }
  void SetAbsorb(float value) override { absorb = value; }
  void ModifyDefence(float amount) override { defence += amount; }

  // --- IHealth ---
  float Health() const override { return health; }
  void SetHealth(float value) override { health = value; }
  void ModifyHealth(float amount) override { health += amount; }

  // --- IDamageable ---
  std::vector<engine::Rigidbody2D*> BodyRB() const override;
  /// The defence takes its share first (never more than the hit: a share outside 0 to 100 percent
  /// would heal), then the health takes the rest. A hit that is not a positive number is ignored.
  void TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) override;
  void TakeDamageNetwork(float, engine::Vector2, engine::Vector2, float, int) override {}
  void SetDamageFrom(Targets::Target* target) override { damageFrom = target; }
  Targets::Target* CurrentHealthUser() const override { return currentHealthUser.get(); }
  bool Alive() const override { return alive; }
  engine::NetworkView* ThisNetworkView() const override { return nullptr; }
  Targets::Target* DamageFrom() const override { return damageFrom.get(); }
};

}  // namespace Brawler::Defence
