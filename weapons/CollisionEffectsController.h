#pragma once
// The contact damage of everything that hurts by touching or by blast: gun bullets and beams,
// grenades, rockets, blades, bombs. On contact it shows an impact effect and plays an impact sound
// chosen by the surface (body, obstacle or wall) and deals its damage to the damageable body it
// touched, once, or again after `damageCooldown`. A bullet never hurts the fighter who fired it unless
// `noTarget` (a blade cuts its owner too). Offline the hit is applied here; online the master client
// decides it and sends it to both devices (the damage entry). ExplosionCon and NonBulletCon change
// what a contact does.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/ImpactEffectsList.h"

namespace Brawler::Targets {
class Target;
}
namespace Brawler::HealthSystem {
class IDamageable;
}
namespace Brawler::Managers {
class HealthDamageManager;
}

namespace Brawler::Weapons {

class ExplosionCon;
class LineDrawer;

class CollisionEffectsController : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  /// The surface a contact touched.
  enum class Surface { Body, Obstacle, Wall };

  // --- Set with the template ---
  /// The name of the impact asset.
  std::string effectsList;
  float damageCooldown = 0;
  float startDamageDelay = 0;

  // --- Run time ---
  engine::Ref<Targets::Target> shootedUnit;
  bool noTarget = false;
  bool canDamage = true;
  float extraDamage = 0, lifeTimeMod = 0, crabSpeedMod = 0;
  /// The kind of gun that fired this flight (None for traps); the report books hits by it.
  WeaponType firedBy = WeaponType::None;
  std::vector<engine::Ref<Targets::Target>> targetTransform;
  ExplosionCon* explosionCon = nullptr;
  std::shared_ptr<const ImpactEffectsList> effects;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::Collider2D> col;
  engine::Ref<LineDrawer> ld;
  engine::Ref<engine::NetworkView> networkView;
  /// The trap damage sound is playing this physics step.
  bool isPlaying = false;

  template <class V>
  void Fields(V& v) {
    v("effectsList", effectsList);
    v("damageCooldown", damageCooldown);
    v("startDamageDelay", startDamageDelay);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void RegisterRpcs(engine::NetworkRpcs& /*rpcs*/) override {}

  /// A contact hit on what `other` touched.
  void ApplyDamage(const engine::Collision2D& other);
  /// The same hit without contact data, dealt to the damageable that owns `body` (the mirror shield).
  void ApplyDamageMirror(engine::Rigidbody2D* body);
  /// Places a pooled impact effect.
  void GetEffect(const engine::PrefabRef& go, const engine::Collision2D* other, bool rotate, bool flip, bool makeChild,
                 bool atPosition);
  /// The damage of one hit of this flight.
  float Damage() const;
  float DeathForce() const;
  /// Whose surface a touched object is.
  static Surface SurfaceOf(const engine::GameObject& other);
  /// The damageable on the object or its nearest parent, or null.
  static HealthSystem::IDamageable* DamageableOf(engine::GameObject* go);
  /// The trap's damage sound, at most once per physics step however many bodies it meets.
  virtual void PlayWithDelayMethod();
  /// Whether a hit on `victim` hurts its own shooter (none and no target count as the same).
  bool IsOwnShooter(const HealthSystem::IDamageable& victim) const;

 protected:
  virtual void EnableVirtual() {}
  virtual void CollisionVirtual(const engine::Collision2D& other);
  /// Effect and sound of the surface touched.
  void SelectAudioEffect(const engine::Collision2D& other);
  /// Deals one hit on `victim` (contact or blast) and tells whether the hit was withheld on this
  /// device (the one-more-chance offer took it over).
  bool Deal(HealthSystem::IDamageable& victim, const engine::Collision2D* contact, bool onBody);
  void StartCooldown();

 private:
  engine::Routine DamageDelay();
  engine::Routine Cooldown();
  engine::Routine TrapSoundStep();
  void EndTrapSound();
  void PlayImpactSound(Surface surface);
};

}  // namespace Brawler::Weapons
