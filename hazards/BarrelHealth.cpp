#include "hazards/BarrelHealth.h"

#include "fighters/DamageEntry.h"
#include "fighters/Hit.h"
#include "foundation/AudioManager.h"
#include "hazards/HazardReport.h"
#include "hazards/HazardRules.h"
#include "platform/core/GameObject.h"
#include "weapons/BlastQuery.h"

namespace Brawler::Obstacle {

HealthSystem::IDamageable* BarrelHealth::BlastOwner(engine::Collider2D& c) {
  engine::GameObject* go = c.gameObject();
  if (auto* d = go->GetComponent<HealthSystem::IDamageable>()) return d;
  // A fighter's parts may sit under other parts: the nearest damageable above counts.
  if (OnFighterBodyLayer(go) && go->transform()->parent())
    return go->transform()->parent()->gameObject()->GetComponentInParent<HealthSystem::IDamageable>();
  return nullptr;
}

void BarrelHealth::AwakeVirtual() {
  if (explosionCol) explosionCol->setEnabled(false);
  explosionAnim = engine::Animator::StringToHash("Explosion");
}

void BarrelHealth::DeathCustom() {
  // The barrel stays in place through the fuse and the blast.
  Invoke("Explosion", kFuseSeconds, [this] { Explosion(); });
}

void BarrelHealth::Explosion() {
  PlaceDeathEffect();
  if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
    audio->PlayOneShotEffectsMixer(audio->audioFiles->barrelExplosion);
  if (anim) anim->SetTrigger(explosionAnim);
  if (explosionCol) explosionCol->setEnabled(true);
  ++blasts;
  Hazards::HazardReport::Of(*this, Kind()).blasts += 1;
  Weapons::GatherBlastVictims(
      explosionCol.get(), *transform(), engine::Physics2D::AllLayers, objectsInExplosion,
      [](engine::Collider2D& c) { return BlastOwner(c); }, objToDamage);
  // A victim is on a body layer when one of its colliders in the blast is: only those hits are booked.
  for (HealthSystem::IDamageable* d : objToDamage) {
    bool body = false;
    for (engine::Collider2D* c : objectsInExplosion)
      if (c && OnFighterBodyLayer(c->gameObject()) && BlastOwner(*c) == d) body = true;
    ApplyDamage(*d, body);
  }
  Invoke("DisableCollider", explosionTime, [this] { DisableCollider(); });
}

void BarrelHealth::ApplyDamage(HealthSystem::IDamageable& d, bool onBody) {
  HealthSystem::Hit hit;
  hit.victim = &d;
  hit.damage = damage;
  hit.onBody = onBody;
  HealthSystem::DamageEntry::Apply(hit);
}

void BarrelHealth::DisableCollider() {
  if (explosionCol) explosionCol->setEnabled(false);
  Invoke("DisableGo", kSwitchOffSeconds, [this] { DisableGo(); });
}

void BarrelHealth::DisableGo() {
  if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

}  // namespace Brawler::Obstacle
