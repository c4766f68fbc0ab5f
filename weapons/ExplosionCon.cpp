/*
 * Turns a contact or a burnt-out fuse into one blast, then shuts the projectile down.
 * EnableVirtual readies the object and starts the fuse of a grenade; CollisionVirtual and Fuse
 * both lead to Explosion, directly or through ExplosionWithEffect. Explosion collects the victims,
 * passes each to BlastHit and leaves the clean-up to BlastEnd. The `exploded` flag ties these
 * paths together: it is set when a blast starts and cleared when the object is enabled again.
 */
#include "weapons/ExplosionCon.h"

#include <algorithm>
#include <span>

#include "fighters/FoundationServices.h"
#include "fighters/IDamageable.h"
#include "foundation/AudioFiles.h"
#include "foundation/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/BlastQuery.h"
#include "weapons/BulletDestroy.h"

namespace Brawler::Weapons {

namespace {
// Layers a blast never looks at: triggers of the level, guns, pickups and bullets.
constexpr const char* kNotExploded[] = {"SecurityPoint", "NodeTrigger",    "Gun",
                                        "Pickup",        "Ignore Raycast", "enemyBullet",
                                        "playerBullet",  "enemyBullet2",   "playerBullet2"};

// Starts with every bit set and clears one per named layer, so layer 5 would clear the bit of
// value 32. A name whose layer falls outside 0 to 31 is skipped, and without a physics world the
// mask keeps all layers.
int ExplosionMask() {
  int mask = ~0;
  if (auto* world = engine::Engine::Get().GetModule<engine::PhysicsWorld>())
    for (const char* name : kNotExploded) {
      const int layer = world->NameToLayer(name);
      if (layer >= 0 && layer < 32) mask &= ~(1 << layer);
    }
  return mask;
}

bool OnLayer(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }
}  // namespace

// Undoes what the last blast left on a reused object: the frozen body is released, `exploded` is
// cleared and the blast circle is off until the next explosion.
void ExplosionCon::EnableVirtual() {
  explosionMask = ExplosionMask();
  if (rb) rb->setConstraints(engine::RigidbodyConstraints2D::None);
  explosionCon = this;
  exploded = false;
  if (explosionCol) explosionCol->setEnabled(false);
  if (grenadeBodyTime) fuse_ = StartCoroutine(Fuse());
}

engine::Routine ExplosionCon::Fuse() {
  co_await engine::Seconds(timeToExplosion + lifeTimeMod);
  ExplosionWithEffect();
}

void ExplosionCon::CollisionVirtual(const engine::Collision2D& other) {
  if (!canDamage || exploded || !other.gameObject) return;
  if (grenadeBodyTime) {
    if (SurfaceOf(*other.gameObject) != Surface::Body) return;  // bounces off walls until its fuse ends
    // The fuse is stopped first, as this contact now sets off the blast in its place.
    StopCoroutine(fuse_);
    ExplosionWithEffect();
    return;
  }
  SelectAudioEffect(other);
  Explosion();
}

void ExplosionCon::ExplosionWithEffect() {
  if (exploded) return;
  if (effects) GetEffect(effects->bodyImpact, nullptr, false, false, false, true);
  if (effects && effects->playAudio)
    if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
      if (const GunAudioFiles* row = audio->audioFiles->GetAudioByEnum(effects->type))
        audio->PlayOneShotEffectsMixer(row->bodyImpactAudio);
  Explosion();
}

void ExplosionCon::Explosion() {
  // Set before any damage is dealt, so a contact reported during the blast is turned away by
  // CollisionVirtual.
  exploded = true;
  ++blasts;
  lastBlastHits = 0;
  engine::CircleCollider2D* blast = explosionCol.get();
  if (blast) blast->setEnabled(true);
  GatherBlastVictims(
      blast, *transform(), explosionMask, objectsInExplosion_,
      [](engine::Collider2D& c) { return DamageableOf(c.gameObject()); }, objToDamage_);
  if (effects && effects->damagebleType == DamagebleType::Traps && effects->trapsType == TrapsType::Bomb)
    PlayWithDelayMethod();
  for (HealthSystem::IDamageable* d : objToDamage_) BlastHit(*d);
  // The list holds plain pointers, so it is emptied as soon as the hits are dealt and none is kept
  // past this blast.
  objToDamage_.clear();
  if (rb) {
    rb->setVelocity({0, 0});
    rb->setConstraints(engine::RigidbodyConstraints2D::FreezeAll);
  }
  StartCoroutine(BlastEnd());
}

void ExplosionCon::BlastHit(HealthSystem::IDamageable& victim) {
  if (IsOwnShooter(victim) && !explodeAllBodies && !noTarget) return;
  // The damage interface says nothing about layers, so the victim is cast across to its component.
  // A victim that is no component counts as not being a body.
  const auto* owner = dynamic_cast<const engine::Component*>(&victim);
  const uint32_t bodies = FoundationServices::Settings().layerMask.bodyLayerMask;
  const bool onBody = owner && OnLayer(bodies, owner->gameObject()->layer());
  if (!Deal(victim, nullptr, onBody)) ++lastBlastHits;
}

engine::Routine ExplosionCon::BlastEnd() {
  co_await engine::Seconds(explosionTime);
  if (explosionCol) explosionCol->setEnabled(false);
  // A grenade ends here; a rocket's flight ends at its contact (its BulletDestroy).
  if (grenadeBodyTime || !GetComponent<BulletDestroy>()) gameObject()->SetActive(false);
}

}  // namespace Brawler::Weapons
