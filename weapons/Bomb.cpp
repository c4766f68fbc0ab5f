/*
 * Runs a blast from switching on to switching off. OnEnable clears the last blast's state and
 * starts Fuse, which waits, places the effect, calls Explode and later turns the bomb off. Explode
 * gathers the victims through OwnerOf and passes each to BombHit, which sends the damage from the
 * impact list to the damage entry.
 */
#include "weapons/Bomb.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "fighters/DamageEntry.h"
#include "fighters/FoundationServices.h"
#include "fighters/Hit.h"
#include "fighters/IDamageable.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "weapons/BlastQuery.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Weapons {

namespace {
// The damageable on the collider's object, else on its direct parent.
HealthSystem::IDamageable* OwnerOf(engine::Collider2D& c) {
  // The search goes up one level only, so a damageable two levels above the collider is not found.
  engine::GameObject* go = c.gameObject();
  if (auto* d = go->GetComponent<HealthSystem::IDamageable>()) return d;
  engine::Transform* parent = go->transform()->parent();
  return parent ? parent->gameObject()->GetComponent<HealthSystem::IDamageable>() : nullptr;
}
}  // namespace

void Bomb::Awake() { effects = ImpactEffectsList::Get(effectsList); }

void Bomb::OnEnable() {
  exploded = false;
  lastBlastHits = 0;
  if (explosionCol) explosionCol->setEnabled(false);
  effect = nullptr;
  fuse_ = StartCoroutine(Fuse());
}

// A bomb switched off while its fuse burns does not explode; the next OnEnable starts a full fuse.
void Bomb::OnDisable() { StopCoroutine(fuse_); }

engine::Routine Bomb::Fuse() {
  co_await engine::Seconds(timeBeforeTheExplosion);
  if (effects && !effects->bodyImpact.empty())
    if (engine::GameObject* placed = FoundationServices::SpawnPooled(effects->bodyImpact, transform()->position(), 0)) {
      placed->SetActive(true);
      effect = placed;
    }
  Explode();
  // The circle stays on for this time after the damage is dealt. With the default times the bomb
  // goes off at 2 s and switches itself off about 0.1 s later.
  co_await engine::Seconds(explosionTime);
  if (explosionCol) explosionCol->setEnabled(false);
  gameObject()->SetActive(false);
}

void Bomb::Explode() {
  exploded = true;
  lastBlastHits = 0;
  engine::CircleCollider2D* blast = explosionCol.get();
  if (blast) blast->setEnabled(true);
  GatherBlastVictims(blast, *transform(), layerToExplode, resultsCol_, OwnerOf, objToDamage_);
  for (HealthSystem::IDamageable* d : objToDamage_) BombHit(*d);
  // Cleared so that no raw pointers to victims are kept between blasts.
  objToDamage_.clear();
}

void Bomb::BombHit(HealthSystem::IDamageable& victim) {
  if (!victim.CurrentHealthUser()) return;  // only fighters are hurt
  const float damage = effects ? effects->damage : 0.0f;
  // Only hits that the damage entry reports as applied are counted.
  const float deathForce = effects ? effects->deathForce : 0.0f;
  // No dealer: the ledger books it as the hazard's; online the master client decides for both devices.
  if (HealthSystem::DamageEntry::Apply({.victim = &victim, .damage = damage, .deathForce = deathForce}))
    ++lastBlastHits;
}

}  // namespace Brawler::Weapons
