#pragma once
// The shield bubbles a fighter wears after taking a shield pickup (weapons/Shield.h). Each has health
// of its own and takes a share of every hit (the damage rule, fighters/Health). It works for its
// kind's time, counted in physics steps, then plays its end and goes back to its pool. Three kinds
// also act: the shock bubble zaps and pushes limbs that touch it (one zap per 0.1 s), the thorns
// bubble stings every fighter's chest that enters it, and the mirror bubble turns bullets of the other
// sides back: the bullet's damage goes to the wearer (through the absorption), and the bullet becomes
// one of the wearer's, flying back. Their damage goes through DamageEntry, dealt by the wearer.
#include <utility>
#include <vector>

#include "fighters/Health.h"
#include "fighters/IShield.h"
#include "foundation/BoostData.h"
#include "foundation/UpgradesList.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/EffectPlayer.h"

namespace Brawler::HealthSystem {

class Shield : public engine::Component, public IShield {
 public:
  engine::Ref<engine::GameObject> mainEffect;
  engine::Ref<Effects::EffectPlayer> hitEffect, attackEffect, endEffect, charHit;
  engine::Ref<Health> hostHealth;

  template <class V>
  void Fields(V& v) {
    v("mainEffect", mainEffect);
    v("hitEffect", hitEffect);
    v("attackEffect", attackEffect);
    v("endEffect", endEffect);
    v("charHit", charHit);
  }

  void OnDisable() override;

  // --- IShield ---
  bool IsHitPlaying() const override { return hitEffect && hitEffect->IsPlaying(); }
  bool IsEndPlaying() const override { return endEffect && endEffect->IsPlaying(); }
  void PlayHit() override;
  void PlayEnd() override;
  void ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& health,
                      float workTime) override;

  void PlayCharHit();
  void PlayAttack();
  /// Seconds of work left (physics steps counted), for the report; 0 when not working.
  float TimeLeft() const { return timeLeft_; }
  /// The kind's name in the report.
  virtual const char* KindName() const { return "basic"; }

  /// The layer of the object the bubble hangs on as a mask (empty without a parent).
  int ParentLayerMask() const;
  /// The body behind a collider that is no trigger and has one; null otherwise.
  static engine::Rigidbody2D* SolidBody(engine::Collider2D* other);
  /// Hands a hit dealt by `dealer` (none for no one) to the victim behind `other` through the damage
  /// entry (the one way damage goes); nothing without a victim.
  static void Strike(Targets::Target* dealer, engine::Collider2D* other, float damage, float deathForce);

 protected:
  /// Hands a hit from this bubble's wearer to the victim behind `other`.
  void Strike(engine::Collider2D* other, float damage, float deathForce);
  engine::Routine Work(float workTime, engine::Ref<Health> health);
  float timeLeft_ = 0;

 private:
  /// Keeps the bubble's triggers from meeting its wearer's solid parts: every kind passes over its
  /// own wearer, so those touches (some dozen limbs always inside) only cost the physics its overlap
  /// tests and the contact table its calls. Only pairs nobody hears of are kept apart: the bubble's
  /// object has no other trigger listener, and neither the part, nor the body it moves with, nor the
  /// bubble's carrying body listens for triggers.
  void IgnoreWearer(engine::GameObject& wearer);
  /// Lets the pairs IgnoreWearer kept apart meet again (the bubble goes back to its pool).
  void MeetWearerAgain();
  std::vector<std::pair<engine::Ref<engine::Collider2D>, engine::Ref<engine::Collider2D>>> ignored_;
};

class BasicShield : public Shield {};

/// Zaps and pushes a limb (a collider whose object has a parent) of another fighter, once per 0.1 s.
class LightningShield : public Shield {
 public:
  static constexpr float kHold = 0.1f;
  engine::Ref<engine::Transform> attackOffsetHolder;
  float force = 0, damage = 0;
  int mask = 0;

  template <class V>
  void Fields(V& v) {
    Shield::Fields(v);
    v("attackOffsetHolder", attackOffsetHolder);
  }

  void OnEnable() override;
  void ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& health,
                      float workTime) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  const char* KindName() const override { return "shock"; }
  bool Attacking() const { return attacking_; }

 private:
  engine::Routine Attack(engine::Ref<engine::Collider2D> other, engine::Ref<Health> victim);
  bool attacking_ = false;
};

/// Stings every root body (a fighter's chest) that enters it.
class SpinesShield : public Shield {
 public:
  float damage = 0, distance = 0;
  int mask = 0;
  engine::Ref<engine::CapsuleCollider2D> capsule;

  template <class V>
  void Fields(V& v) {
    Shield::Fields(v);
    v("capsule", capsule);
  }

  void Awake() override;
  void ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& health,
                      float workTime) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  const char* KindName() const override { return "thorns"; }

 private:
  void RememberSize();
  /// The capsule's size in its template: every activation grows it from there.
  engine::Vector2 templateSize_{0, 0};
  bool sizeKnown_ = false;
};

/// Turns the other sides' bullets back as the wearer's own.
class MirrorShield : public Shield {
 public:
  int mask = 0;
  float force = 0, reflection = 0;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<Health> hashedHealth;

  void ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& health,
                      float workTime) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  const char* KindName() const override { return "mirror"; }

  /// The bullet layers a bubble on a fighter of `hostLayer` turns back (every fighter bullet layer
  /// but its own side's); empty for any other layer.
  static int BulletMask(int hostLayer);
  /// The bullet layer of the side of `hostLayer`, or -1.
  static int OwnBulletLayer(int hostLayer);
};

}  // namespace Brawler::HealthSystem
