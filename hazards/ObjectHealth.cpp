/*
 * Runs a breakable object from full health to broken and back to full when it is enabled again.
 * Damage, local or from the network, goes through TakeDamage, which shows the crack and calls
 * Death once health is used up. Death reports the break, leaves the breaking itself to the virtual
 * DeathCustom, and then opens the path nodes gathered by OnTriggerEnter2D. Breaking only
 * deactivates the object, which is why OnEnable can restore its health and sprite.
 */
#include "hazards/ObjectHealth.h"

#include "bots/Node.h"
#include "bots/NodeTrigger.h"
#include "fighters/FoundationServices.h"
#include "fighters/Player.h"
#include "foundation/AudioManager.h"
#include "foundation/StaticSettings.h"
#include "hazards/HazardReport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/LayerMask.h"
#include "progression/AchievementStats.h"

namespace Brawler::Obstacle {

void ObjectHealth::Awake() {
  AwakeVirtual();
  if (!networkView) networkView = GetComponent<engine::NetworkView>();
  rend = GetComponent<engine::SpriteRenderer>();
  // Recorded after AwakeVirtual, so a health value set by a subclass there counts as the full one.
  // OnEnable refills from it and the crack threshold is a share of it.
  startingHealth = health;
  if (bodyRB.empty())
    if (auto* own = GetComponent<engine::Rigidbody2D>()) bodyRB.emplace_back(own);
}

void ObjectHealth::OnEnable() {
  if (rend && !normalSprite.empty()) rend->setSpriteName(normalSprite);
  cracked = false;
  health = startingHealth;
}

void ObjectHealth::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!StaticSettings::IsThisGameThisBot || !isCustom || !other) return;
  const int nodeLayer = engine::LayerMask::NameToLayer("NodeTrigger");
  if (nodeLayer < 0 || other->gameObject()->layer() != nodeLayer) return;
  auto* trigger = other->gameObject()->GetComponent<ArtificialIntelligence::Path::NodeTrigger>();
  if (!trigger) return;
  // The same trigger can be entered more than once; it is kept once.
  for (const auto& known : triggers)
    if (known.get() == trigger) return;
  triggers.emplace_back(trigger);
}

void ObjectHealth::TakeDamage(float damageTaken, const engine::Collision2D* /*col*/, float /*deathForce*/) {
  TakeDamageBase(damageTaken);
  // With a starting health of 100 and `percentToCrack` 50, a hit from 60 to 45 cracks it, since 45
  // <= 50. `cracked` keeps later hits from setting the sprite again.
  if (!crackSprite.empty() && !cracked && health <= startingHealth * percentToCrack / 100.0f) {
    cracked = true;
    if (rend) rend->setSpriteName(crackSprite);
  }
  // `alive` is still true while Death runs and is cleared after it, so further hits at or below 0
  // do not break the object again.
  if (health <= 0 && alive) {
    Death();
    alive = false;
    const Targets::Target* dealer = damageFrom.get();
    const engine::GameObject* local = Person::Player::LocalPlayerInstance;
    // Counted only where the dealer is this device's own player, so one break is not credited to
    // other players' statistics.
    if (dealer && local && dealer->gameObject() == local) SetObjectDestroyStatistic();
  }
}

void ObjectHealth::TakeDamageNetwork(float damageTaken, engine::Vector2 /*hitPoint*/, engine::Vector2 /*normal*/,
                                     float deathForce, int /*bodyRBid*/) {
  // There is no collision object for a remote hit, so an override of TakeDamage must accept null.
  TakeDamage(damageTaken, nullptr, deathForce);
}

void ObjectHealth::Death() {
  Hazards::HazardReport::Of(*this, Kind()).breaks += 1;
  DeathCustom();
  if (!StaticSettings::IsThisGameThisBot || !isCustom) return;
  // The walk happens after DeathCustom has run; a trigger that is gone or has no node is passed
  // over.
  for (const auto& trigger : triggers)
    if (trigger && trigger->node) trigger->node->walkable = true;
}

void ObjectHealth::DeathObject() {
  // Glass and ice share one sound. Without an audio manager or its files the object breaks
  // silently.
  if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
    audio->PlayOneShotEffectsMixer(type == ObjectType::other ? audio->audioFiles->otherObjectDestroy
                                                             : audio->audioFiles->objectDestroy);
  PlaceDeathEffect();
  gameObject()->SetActive(false);
}

void ObjectHealth::PlaceDeathEffect() {
  if (deathEffectPrefab.empty()) return;
  if (engine::GameObject* effect = FoundationServices::SpawnPooled(deathEffectPrefab, transform()->position(), 0.0f))
    effect->SetActive(true);
}

void ObjectHealth::SetObjectDestroyStatistic() {
  if (AchievementStats* stats = AchievementStats::instance)
    stats->IncrementLocalStat(StatName::destroyObstacle, 1, true);
}

void ChainHealth::DeathCustom() {
  DeathObject();
  // Either joint may be unset, as for a link with no neighbour on that side.
  if (upperJoint) upperJoint->setEnabled(false);
  if (lowerJoint) lowerJoint->setEnabled(false);
}

}  // namespace Brawler::Obstacle
