#pragma once
// What makes a thing damageable: its health, a picked-up shield, poison, and the one damage rule that
// every hit passes through (TakeDamageBase). The fighters, destructible objects and the ameba derive
// from it.
#include <random>
#include <string>
#include <vector>

#include "fighters/IDamageable.h"
#include "fighters/IHealthDamageManager.h"
#include "fighters/IShield.h"
#include "fighters/ISpecials.h"
#include "fighters/Target.h"
#include "foundation/BoostData.h"
#include "foundation/UpgradesList.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::HealthSystem {

class Health : public engine::Component, public IDamageable, public engine::NetworkRpcReceiver {
 public:
  /// The scene where a player's fighter can not fall below 1 health.
  static constexpr const char* kProtectedTutorialScene = "Tutorial_3.1";
  /// The largest damage, death force and coordinate a remote hit may carry.
  static constexpr float kMaxNetworkDamage = 100000.0f;
  static constexpr float kMaxNetworkCoordinate = 10000.0f;

  // --- Fields ---
  /// A child of the body: its particles play at death; poison, shield and special effects go there.
  engine::Ref<engine::GameObject> deathEffect;
  float health = 100;
  /// The portrait the head-up display shows for this fighter.
  std::string UIImage;
  /// The parts that can be hit.
  std::vector<engine::Ref<engine::Rigidbody2D>> bodyRB;
  engine::Ref<Targets::Target> current;
  /// The damage of the last hit after absorption, before the tutorial floor.
  float lastDamage = 0;
  /// What is left of the picked-up shield; 0 means none.
  float shieldHealth = 0;
  bool alive = true;
  /// The health at the start of the round; healing never goes above it (nor above the health it has
  /// while it is still 0, before the fighter started).
  float startHealth = 0;
  /// The networked view on the same object (a fighter's view); none offline or without one.
  engine::Ref<engine::NetworkView> networkView;
  /// The share of each hit, in percent, that the shield takes.
  float shieldAbsorbPercent = 0;
  /// The fighter body that owns this component: the player's (`pl`) or the bot's (`bot`); the one
  /// that matches the target's type is set by the body at start.
  engine::Ref<Health> pl;
  engine::Ref<Health> bot;
  engine::Ref<ISpecials> specials;
  engine::Ref<engine::GameObject> poisonEffect;
  engine::Ref<Targets::Target> damageFrom;
  engine::Ref<IShield> hashedShield;
  engine::Ref<engine::Collider2D> hashedShieldCol;
  /// The match's bookkeeper: set by the bookkeeper when this fighter registers with it, else looked
  /// up in the scene once (GetHDM).
  engine::Ref<IHealthDamageManager> hm;
  /// Raised after every hit that the rule lets through.
  engine::Event<> onHealthChanged;
  /// Raised whenever `health` changes through this component (a hit, healing, SetHealth): the
  /// match's head-up panels follow it instead of reading the value every frame.
  engine::Event<float> onHealthSet;

  template <class V>
  void Fields(V& v) {
    v("deathEffect", deathEffect);
    v("health", health);
    v("UIImage", UIImage);
  }

  // --- Lifecycle ---
  void Awake() override;
  /// Set-up: the identity on the same object and the bodies that can be hit.
  virtual void OnValidate();

  // --- IDamageable ---
  std::vector<engine::Rigidbody2D*> BodyRB() const override;
  void TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) override;
  void TakeDamageNetwork(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal, float deathForce,
                         int bodyRBid) override;
  void SetDamageFrom(Targets::Target* target) override { damageFrom = target; }
  Targets::Target* CurrentHealthUser() const override { return current.get(); }
  bool Alive() const override { return alive; }
  Targets::Target* DamageFrom() const override { return damageFrom.get(); }
  engine::NetworkView* ThisNetworkView() const override { return networkView.get(); }

  // --- Remote calls ---
  /// "TakeDamageNetwork", taken only from the master client.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  // --- Health ---
  /// The damage rule: specials, shield, tutorial floor, damage number, subtraction, the specials'
  /// thresholds, bookkeeping and onHealthChanged. It never kills by itself.
  void TakeDamageBase(float damageTaken);
  void SetHealth(float amount);
  void AddHealth(float amount);
  float GetHealth() const { return health; }
  float GetLastDamage() const { return lastDamage; }
  /// The chest body of the fighter that owns this component, none without a target.
  engine::Rigidbody2D* ChestRb() const;
  /// Takes a picked-up shield: the worn bubble (and the Aquaman water shield) goes, `shield` is worn
  /// with the health and absorption of its kind's block of `data` plus the upgrade's, and its IShield
  /// runs for the block's work time.
  void SetShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, engine::GameObject* shield,
                 Upgrades::ShieldType type);
  void DisableShields();
  /// Poisons with a pooled copy of `effect`, when no poison runs yet and there is a target.
  void SetPoison(const engine::PrefabRef& effect);
  bool IsPoisoned() const { return static_cast<bool>(poisonEffect); }
  /// The match's bookkeeper: the cached one while it exists, else the one in the scene.
  IHealthDamageManager* GetHDM();
  /// The bookkeeper of a fighter's match (through its Health), none outside a match.
  static IHealthDamageManager* LedgerOf(const Targets::Target* fighter);
  /// The remote call's handler: only the master's hits count, never a negative one (it would heal).
  void TakeDamageNetworkCall(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal, float deathForce,
                             int bodyRBid, const engine::RpcInfo& info);

 protected:
  /// The fighter body that matches the target's type (the bot's for a bot, else the player's).
  Health* OwnerBody() const;
  std::minstd_rand& Random() { return random_; }

 private:
  void ShowDamageNumber(float d);
  engine::Routine PoisonRoutine();
  std::minstd_rand random_{12345u};
  /// The scene was searched for a bookkeeper (found or not): a scene without one is searched once.
  bool hmLookedUp_ = false;
  bool hmFound_ = false;
};

}  // namespace Brawler::HealthSystem
