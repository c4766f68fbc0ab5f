/*
 * Turns a contact into an impact effect, a sound and a hit. Collisions, and triggers when the
 * object has a LineDrawer, reach CollisionVirtual, which by default calls ApplyDamage while
 * canDamage holds; that picks effect and sound by surface, then looks for a damageable and hands
 * the hit to Deal. canDamage is the shared gate: the start delay and StartCooldown close it, and a
 * finished wait or OnEnable opens it. OnDisable clears what belonged to the last flight.
 */
#include "weapons/CollisionEffectsController.h"

#include "fighters/DamageEntry.h"
#include "fighters/FoundationServices.h"
#include "fighters/Hit.h"
#include "fighters/IDamageable.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/AudioFiles.h"
#include "foundation/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/LineDrawer.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Weapons {

namespace {
constexpr const char* kMirrorShieldTag = "mirrorShield";

// The range check keeps the shift defined for a 32-bit mask. With mask 9 (bits 0 and 3), layer 3
// gives true and layer 2 false.
bool OnLayer(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }
}  // namespace

void CollisionEffectsController::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  col = GetComponent<engine::Collider2D>();
  ld = GetComponent<LineDrawer>();
  networkView = GetComponent<engine::NetworkView>();
  effects = ImpactEffectsList::Get(effectsList);
}

void CollisionEffectsController::OnEnable() {
  // Shooter and noTarget are cleared here, so whoever launches the object must set them after
  // switching it on. The deltas are cleared in OnDisable instead and may be set before.
  shootedUnit = nullptr;
  noTarget = false;
  if (col) col->setEnabled(true);
  canDamage = true;
  EnableVirtual();
  if (startDamageDelay > 0) StartCoroutine(DamageDelay());
}

void CollisionEffectsController::OnDisable() {
  targetTransform.clear();
  if (col) col->setEnabled(false);
  StopAllCoroutines();
  // StopAllCoroutines also ends a waiting TrapSoundStep, so the thorns flag on the shared
  // AudioManager would stay raised without this call.
  EndTrapSound();
  extraDamage = lifeTimeMod = crabSpeedMod = 0;
  firedBy = WeaponType::None;
}

engine::Routine CollisionEffectsController::DamageDelay() {
  canDamage = false;
  co_await engine::Seconds(startDamageDelay);
  canDamage = true;
}

// An asset damage of 10 with an extraDamage of 2.5 gives 12.5 per hit; without an asset only the
// extra counts.
float CollisionEffectsController::Damage() const { return (effects ? effects->damage : 0.0f) + extraDamage; }
float CollisionEffectsController::DeathForce() const { return effects ? effects->deathForce : 0.0f; }

void CollisionEffectsController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other) return;
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  // Both layer and tag must match. A mirror shield takes no damage and shows no effect from here,
  // even when the body cannot be turned back; a shield without the tag is handled as an ordinary
  // contact.
  if (other->layer() == layers.shieldLayer && other->CompareTag(kMirrorShieldTag)) {
    if (rb && !rb->isKinematic() && collision.contactCount() > 0) {
      // The object leaves straight along the contact normal, whatever angle it came in at, and
      // keeps the relative speed: normal (0, 1) and speed 20 give velocity (0, 20).
      rb->setVelocity(collision.contacts[0].normal * collision.relativeVelocity.magnitude());
      rb->setAngularVelocity(0);
    }
    return;
  }
  CollisionVirtual(collision);
}

void CollisionEffectsController::OnTriggerEnter2D(engine::Collider2D* other) {
  // A beam's edge collider is a trigger: it touches like a contact without a point.
  if (!ld || !other) return;
  // No contact points are filled in, so GetEffect falls back to this object's own position and an
  // angle of 0.
  engine::Collision2D contact;
  contact.collider = other;
  contact.gameObject = other->gameObject();
  contact.transform = other->transform();
  contact.rigidbody = other->attachedRigidbody();
  CollisionVirtual(contact);
}

void CollisionEffectsController::CollisionVirtual(const engine::Collision2D& other) {
  if (canDamage) ApplyDamage(other);
}

CollisionEffectsController::Surface CollisionEffectsController::SurfaceOf(const engine::GameObject& other) {
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  // The layer is tested before the tags, so an object on a body layer counts as a body even if it
  // is tagged as an obstacle.
  if (OnLayer(layers.bodyLayerMask, other.layer())) return Surface::Body;
  if (other.CompareTag("obstacle") || other.CompareTag("trampoline")) return Surface::Obstacle;
  return Surface::Wall;
}

void CollisionEffectsController::SelectAudioEffect(const engine::Collision2D& other) {
  if (!effects || !other.gameObject) return;
  const ImpactEffectsList& e = *effects;
  const Surface surface = SurfaceOf(*other.gameObject);
  switch (surface) {
    case Surface::Body:
      GetEffect(e.bodyImpact, &other, e.bodyImpactRotate, e.flipBodyImpactEffect, e.makeBodyChild, false);
      break;
    case Surface::Obstacle:
      // Without an obstacle effect the wall's is used, together with the wall's own rotation and
      // parenting settings.
      if (!e.obstacleImpact.empty())
        GetEffect(e.obstacleImpact, &other, e.obstacleImpactRotate, false, e.makeObstacleChild, false);
      else
        GetEffect(e.wallImpact, &other, e.wallImpactRotate, false, e.makeWallChild, false);
      break;
    case Surface::Wall:
      GetEffect(e.wallImpact, &other, e.wallImpactRotate, false, e.makeWallChild, false);
      break;
  }
  PlayImpactSound(surface);
}

void CollisionEffectsController::PlayImpactSound(Surface surface) {
  if (!effects || !effects->playAudio) return;
  AudioManager* audio = AudioManager::instance;
  if (!audio || !audio->audioFiles) return;
  const AudioFiles& files = *audio->audioFiles;
  // Traps never reach the gun sounds below: thorns sound on a body, and other trap contacts stay
  // silent.
  if (effects->damagebleType == DamagebleType::Traps) {
    if (surface == Surface::Body && effects->trapsType == TrapsType::Thorns) PlayWithDelayMethod();
    return;
  }
  const GunAudioFiles* row =
      effects->damagebleType == DamagebleType::Gun ? files.GetAudioByEnum(effects->type) : nullptr;
  if (!row) return;
  switch (surface) {
    case Surface::Body:
      audio->PlayOneShotEffectsMixer(row->bodyImpactAudio);
      break;
    case Surface::Obstacle:
      // An obstacle without a clip of its own takes the wall clip.
      audio->PlayOneShotEffectsMixer(row->obstacleImpactAudio ? row->obstacleImpactAudio : row->wallImpactAudio);
      break;
    case Surface::Wall:
      audio->PlayOneShotEffectsMixer(row->wallImpactAudio);
      break;
  }
}

void CollisionEffectsController::PlayWithDelayMethod() {
  if (isPlaying) return;
  AudioManager* audio = AudioManager::instance;
  const TrapAudioFiles* row =
      audio && audio->audioFiles && effects ? audio->audioFiles->GetTrapAudioByEnum(effects->trapsType) : nullptr;
  if (!row) return;
  audio->PlayOneShotTrapEffectsMixer(row->damageClip);
  // The clip has been played by now. The flags are raised only if the object is active and
  // enabled, because they rely on TrapSoundStep to lower them one physics step later.
  if (!gameObject()->activeInHierarchy() || !enabled()) return;
  isPlaying = true;
  audio->isThornsPlaying = true;
  StartCoroutine(TrapSoundStep());
}

engine::Routine CollisionEffectsController::TrapSoundStep() {
  co_await engine::NextFixedStep();
  EndTrapSound();
}

void CollisionEffectsController::EndTrapSound() {
  if (!isPlaying) return;
  isPlaying = false;
  if (AudioManager* audio = AudioManager::instance) audio->isThornsPlaying = false;
}

void CollisionEffectsController::GetEffect(const engine::PrefabRef& go, const engine::Collision2D* other, bool rotate,
                                           bool flip, bool makeChild, bool atPosition) {
  if (go.empty()) return;
  const bool hasContact = other && other->contactCount() > 0;
  const engine::Vector2 at = atPosition || !hasContact ? transform()->position() : other->contacts[0].point;
  float angle = 0;
  if (rotate && hasContact) {
    engine::Vector2 n = other->contacts[0].normal;
    if (flip) n = n * -1.0f;
    // The normal becomes an angle in degrees: (0, 1) gives 90, and flipped to (0, -1) it gives
    // -90.
    angle = std::atan2(n.y, n.x) * engine::Mathf::Rad2Deg;
  }
  engine::Transform* parent = makeChild && other && other->transform ? other->transform : nullptr;
  if (engine::GameObject* effect = FoundationServices::SpawnPooled(go, at, angle, parent)) effect->SetActive(true);
}

HealthSystem::IDamageable* CollisionEffectsController::DamageableOf(engine::GameObject* go) {
  return go ? go->GetComponentInParent<HealthSystem::IDamageable>() : nullptr;
}

bool CollisionEffectsController::IsOwnShooter(const HealthSystem::IDamageable& victim) const {
  return shootedUnit.get() == victim.CurrentHealthUser();
}

bool CollisionEffectsController::Deal(HealthSystem::IDamageable& victim, const engine::Collision2D* contact,
                                      bool onBody) {
  // True where this device settles the hit: the victim is not alive, is not networked, or this is
  // the master client. It is read before Apply, so it reflects the victim's state ahead of the
  // hit.
  const bool decidesHere =
      !victim.Alive() || !NetworkAuthority::IsNetworked(victim.ThisNetworkView()) || NetworkAuthority::IsMasterClient();
  const float damage = Damage();
  const bool applied = HealthSystem::DamageEntry::Apply({.dealer = shootedUnit.get(),
                                                         .victim = &victim,
                                                         .damage = damage,
                                                         .collision = contact,
                                                         .deathForce = DeathForce(),
                                                         .onBody = onBody});
  // Only applied gun hits are booked, under the gun that fired, or under the asset's type if none
  // was set.
  if (applied && effects && effects->damagebleType == DamagebleType::Gun)
    WeaponReport::Hit(firedBy != WeaponType::None ? firedBy : effects->type, damage);
  // An unapplied hit counts as withheld only where it is decided. On another client, a living
  // networked victim gives false here, so the caller still starts its cooldown.
  return decidesHere && !applied;
}

void CollisionEffectsController::ApplyDamage(const engine::Collision2D& other) {
  // Comes before the search for a victim, so a plain wall still gets its effect and sound. Without
  // a victim no cooldown starts.
  SelectAudioEffect(other);
  HealthSystem::IDamageable* victim = DamageableOf(other.gameObject);
  if (!victim) return;
  // Touching its own shooter skips the hit but still starts the cooldown.
  if (!IsOwnShooter(*victim) || noTarget) {
    const bool onBody = other.gameObject && SurfaceOf(*other.gameObject) == Surface::Body;
    if (Deal(*victim, &other, onBody)) return;  // withheld: no cooldown
  }
  StartCooldown();
}

// Shows no effect, plays no sound and does not test canDamage, so the caller decides when the hit
// may happen.
void CollisionEffectsController::ApplyDamageMirror(engine::Rigidbody2D* body) {
  HealthSystem::IDamageable* victim = body ? DamageableOf(body->gameObject()) : nullptr;
  if (!victim) return;
  if (!IsOwnShooter(*victim) || noTarget) {
    const bool onBody = SurfaceOf(*body->gameObject()) == Surface::Body;
    engine::Collision2D contact;
    contact.rigidbody = body;
    contact.gameObject = body->gameObject();
    if (Deal(*victim, &contact, onBody)) return;
  }
  StartCooldown();
}

// Closes the gate after a contact. With damageCooldown at 0 nothing here reopens it, so the object
// stays harmless on contact until OnEnable; with 0.5 it can hurt again after half a second.
void CollisionEffectsController::StartCooldown() {
  canDamage = false;
  if (damageCooldown > 0) StartCoroutine(Cooldown());
}

engine::Routine CollisionEffectsController::Cooldown() {
  co_await engine::Seconds(damageCooldown);
  canDamage = true;
}

}  // namespace Brawler::Weapons
