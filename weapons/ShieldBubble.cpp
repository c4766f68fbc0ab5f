/*
 * Runs the worn bubbles: a base that keeps the wearer, the time limit and the dealing of damage,
 * and three kinds that answer a trigger contact with a shock, a thorn hit or a reflected bullet.
 * Each kind's ActivateShield sets its numbers and calls the base, which sets the wearer's
 * colliders aside, activates the object and starts the Work timer. The bubble must already hang on
 * its wearer by then, since the kinds read layers from the parent. Disabling stops the timer and
 * lifts the ignored pairs.
 */
#include "weapons/ShieldBubble.h"

#include <cmath>

#include "fighters/DamageEntry.h"
#include "fighters/FoundationServices.h"
#include "fighters/Hit.h"
#include "foundation/LevelSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/SpecialsCon.h"

namespace Brawler::HealthSystem {

namespace {

// Layer 10 gives 1024. A number outside 0 to 31 gives 0, so an unset layer adds nothing to a mask.
int MaskOf(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

// The angle is measured counter-clockwise from the +x axis: (0, 1) gives 90 and (0, -1) gives -90.
float HeadingDegrees(engine::Vector2 heading) { return std::atan2(heading.y, heading.x) * 180.0f / engine::Mathf::PI; }

}  // namespace

// --- The bubble ---

void Shield::OnDisable() {
  StopAllCoroutines();
  timeLeft_ = 0;
  // If the pairs stayed ignored, a reused bubble would still pass through its former wearer.
  MeetWearerAgain();
}

// Makes the physics skip pairs of a bubble trigger and a solid collider of the wearer, but only
// where no other component would have heard of the contact. Pairs from an earlier wearer are
// lifted first, and each new pair goes into ignored_ so that MeetWearerAgain can undo it.
void Shield::IgnoreWearer(engine::GameObject& wearer) {
  MeetWearerAgain();
  constexpr unsigned char kTriggerCalls =
      engine::kTriggerEnterCallback | engine::kTriggerStayCallback | engine::kTriggerExitCallback;
  // Another component on the bubble that listens for triggers may want the wearer's contacts too,
  // so in that case no pair is ignored.
  for (const auto& c : gameObject()->components())
    if (c.get() != this && c->HandlesContact(kTriggerCalls)) return;
  // A contact can be reported to the collider's own object or to the one carrying its body, so
  // both are asked on either side of a pair.
  auto quiet = [&](const engine::GameObject* go) {
    return !go || go == gameObject() || (go->contactCallbacks() & kTriggerCalls) == 0;
  };
  // The nearest body up the tree: the one a collider's shapes ride on (asked without making the
  // physics build the bubble's shapes before its step would).
  auto carrier = [](engine::Collider2D* c) -> engine::GameObject* {
    auto* body = c->gameObject()->GetComponentInParent<engine::Rigidbody2D>();
    return body ? body->gameObject() : nullptr;
  };
  const std::vector<engine::Collider2D*> parts = wearer.GetComponentsInChildren<engine::Collider2D>(true);
  for (engine::Collider2D* mine : gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) {
    if (!mine->isTrigger() || !quiet(mine->gameObject()) || !quiet(carrier(mine))) continue;
    for (engine::Collider2D* part : parts) {
      // The bubble hangs below its wearer, so its own colliders can turn up among the wearer's
      // parts and have to be left out.
      if (part->isTrigger() || part->transform()->IsChildOf(transform())) continue;
      if (!quiet(part->gameObject()) || !quiet(carrier(part))) continue;
      engine::Physics2D::IgnoreCollision(mine, part, true);
      ignored_.emplace_back(mine, part);
    }
  }
}

void Shield::MeetWearerAgain() {
  // Either collider may be gone by now, so both references are tested before the pair is restored.
  for (auto& [mine, part] : ignored_)
    if (mine && part) engine::Physics2D::IgnoreCollision(mine.get(), part.get(), false);
  ignored_.clear();
}

void Shield::PlayHit() {
  if (hitEffect) hitEffect->PlayEffect();
}
void Shield::PlayCharHit() {
  if (charHit) charHit->PlayEffect();
}
void Shield::PlayAttack() {
  if (attackEffect) attackEffect->PlayEffect();
}

void Shield::PlayEnd() {
  if (endEffect) {
    endEffect->PlayEnd(gameObject());
    return;
  }
  // A bubble without an end effect ends at once.
  transform()->SetParent(nullptr);
  gameObject()->SetActive(false);
}

void Shield::ActivateShield(const BoostData&, const Upgrades::ShieldUpgradeData&, Health& health, float workTime) {
  hostHealth = &health;
  // Done before activation, so that the wearer is already set aside when the bubble's triggers
  // come on.
  IgnoreWearer(*health.gameObject());
  gameObject()->SetActive(true);
  // The timer has to start after SetActive: LightningShield::OnEnable stops all coroutines and
  // would end one started earlier.
  StartCoroutine(Work(workTime, &health));
}

engine::Routine Shield::Work(float workTime, engine::Ref<Health> health) {
  Weapons::WitcherBonusMultiplicator::HeraltBonus(health.get());
  float remaining = workTime;
  timeLeft_ = remaining > 0 ? remaining : 0;
  // A bubble without a time lasts until its health is spent.
  if (remaining <= 0) co_return;
  while (remaining > 0) {
    co_await engine::NextFixedStep();
    // Time runs in fixed steps: with a step of 0.02, a workTime of 0.05 leaves 0.03, then 0.01,
    // and ends on the third step.
    remaining -= engine::Time::fixedDeltaTime();
    timeLeft_ = remaining > 0 ? remaining : 0;
    // Time up (exactly 0 included): hits from now on are not absorbed.
    if (remaining <= 0) {
      // The wearer is looked up again after the wait, because it may have gone in the meantime.
      if (Health* host = health.get()) host->shieldHealth = 0;
      if (endEffect && !endEffect->gameObject()->activeSelf()) endEffect->gameObject()->SetActive(true);
      PlayEnd();
      co_return;
    }
  }
}

int Shield::ParentLayerMask() const {
  engine::Transform* parent = transform()->parent();
  // Without a parent the mask is 0, and the layer test in the trigger handlers then filters nobody
  // out.
  return parent ? MaskOf(parent->gameObject()->layer()) : 0;
}

engine::Rigidbody2D* Shield::SolidBody(engine::Collider2D* other) {
  if (!other || other->isTrigger()) return nullptr;
  return other->attachedRigidbody();
}

void Shield::Strike(engine::Collider2D* other, float damage, float deathForce) {
  // The wearer's current Target is credited with the damage, or nobody once the wearer is gone.
  Strike(hostHealth ? hostHealth->current.get() : nullptr, other, damage, deathForce);
}

void Shield::Strike(Targets::Target* dealer, engine::Collider2D* other, float damage, float deathForce) {
  IDamageable* victim = other->gameObject()->GetComponentInParent<IDamageable>();
  if (!victim) return;
  // A trigger gives only a collider, so the collision record is filled in by hand and holds no
  // contact points. The hit points at this local, which is valid only until Apply returns.
  engine::Collision2D contact;
  contact.collider = other;
  contact.gameObject = other->gameObject();
  contact.rigidbody = other->attachedRigidbody();
  Hit hit;
  hit.dealer = dealer;
  hit.victim = victim;
  hit.damage = damage;
  hit.collision = &contact;
  hit.deathForce = deathForce;
  hit.onBody = engine::LayerMask::Contains(static_cast<int>(FoundationServices::Settings().layerMask.bodyLayerMask),
                                           other->gameObject()->layer());
  DamageEntry::Apply(hit);
}

// --- Shock ---

void LightningShield::OnEnable() {
  // A reused bubble starts without a zap pending.
  StopAllCoroutines();
  // An Attack stopped during its wait never reaches the line that lowers the flag, so it is
  // lowered here; otherwise the bubble would not strike again.
  attacking_ = false;
}

void LightningShield::ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& health,
                                     float workTime) {
  force = data.LightningShield.force;
  damage = data.LightningShield.damage + upgrade.damage;
  Shield::ActivateShield(data, upgrade, health, workTime);
  mask = ParentLayerMask();
}

void LightningShield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || engine::LayerMask::Contains(mask, other->gameObject()->layer())) return;
  engine::Rigidbody2D* body = SolidBody(other);
  // Only a collider on a child object is struck, such as a part of a fighter; SpinesShield does
  // the reverse and takes root objects only.
  if (!body || !other->transform()->parent()) return;
  Health* victim = other->gameObject()->GetComponentInParent<Health>();
  if (victim && victim == hostHealth.get()) return;
  // Several colliders of one fighter may enter together. The flag turns them into a single strike
  // and stays up for kHold seconds after it.
  if (attacking_) return;
  StartCoroutine(Attack(other, victim));
}

engine::Routine LightningShield::Attack(engine::Ref<engine::Collider2D> other, engine::Ref<Health> victim) {
  attacking_ = true;
  engine::Collider2D* col = other.get();
  if (victim && col) {
    const engine::Vector2 heading = col->transform()->position() - transform()->position();
    if (attackOffsetHolder) attackOffsetHolder->setLocalRotation(HeadingDegrees(heading));
    PlayAttack();
    const float length = heading.magnitude();
    // When both centres coincide there is no direction to push in, so the force is skipped, but
    // the damage below still lands.
    if (engine::Rigidbody2D* body = col->attachedRigidbody(); body && length > 0)
      body->AddForce(heading / length * force);
    Strike(col, damage, force);
  }
  co_await engine::Seconds(kHold);
  attacking_ = false;
}

// --- Thorns ---

void SpinesShield::Awake() { RememberSize(); }

void SpinesShield::RememberSize() {
  if (!capsule) capsule = GetComponent<engine::CapsuleCollider2D>();
  // The size is read once only. A later reading would take the already grown capsule for the
  // template, and each reuse would enlarge it further.
  if (capsule && !sizeKnown_) {
    templateSize_ = capsule->size();
    sizeKnown_ = true;
  }
}

void SpinesShield::ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& health,
                                  float workTime) {
  damage = data.SpinesShield.damage + upgrade.damage;
  distance = data.SpinesShield.distance + upgrade.distance;
  // Grown from the template's size: a reused bubble is no bigger than a fresh one.
  RememberSize();
  // A template of (2, 3) with distance 0.5 becomes (2.5, 3.5), a quarter of a unit more on each
  // side.
  if (engine::CapsuleCollider2D* c = capsule.get()) c->setSize(templateSize_ + engine::Vector2{distance, distance});
  Shield::ActivateShield(data, upgrade, health, workTime);
  mask = ParentLayerMask();
}

void SpinesShield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || engine::LayerMask::Contains(mask, other->gameObject()->layer())) return;
  if (!SolidBody(other) || other->transform()->parent()) return;
  if (!other->gameObject()->GetComponentInParent<IDamageable>()) return;
  const engine::Vector2 heading = other->transform()->position() - transform()->position();
  if (charHit) charHit->transform()->setRotation(-HeadingDegrees(heading));
  PlayCharHit();
  Strike(other, damage, 0);
}

// --- Mirror ---

int MirrorShield::BulletMask(int hostLayer) {
  // Collects the bullet layers of the three sides other than the wearer's. A wearer on none of the
  // four body layers gets 0 and reflects nothing.
  const LayerSetup& l = FoundationServices::Settings().layerMask;
  if (hostLayer == l.enemyBodyLayer)
    return MaskOf(l.playerBulletLayer) | MaskOf(l.secondPlayerBulletLayer) | MaskOf(l.secondEnemyBulletLayer);
  if (hostLayer == l.bodyLayer)
    return MaskOf(l.enemyBulletLayer) | MaskOf(l.secondPlayerBulletLayer) | MaskOf(l.secondEnemyBulletLayer);
  if (hostLayer == l.secondBodyLayer)
    return MaskOf(l.enemyBulletLayer) | MaskOf(l.playerBulletLayer) | MaskOf(l.secondEnemyBulletLayer);
  if (hostLayer == l.secondEnemyBodyLayer)
    return MaskOf(l.enemyBulletLayer) | MaskOf(l.secondPlayerBulletLayer) | MaskOf(l.playerBulletLayer);
  return 0;
}

int MirrorShield::OwnBulletLayer(int hostLayer) {
  const LayerSetup& l = FoundationServices::Settings().layerMask;
  if (hostLayer == l.bodyLayer) return l.playerBulletLayer;
  if (hostLayer == l.enemyBodyLayer) return l.enemyBulletLayer;
  if (hostLayer == l.secondBodyLayer) return l.secondPlayerBulletLayer;
  if (hostLayer == l.secondEnemyBodyLayer) return l.secondEnemyBulletLayer;
  // The caller takes -1 as a sign to leave the bullet on its layer.
  return -1;
}

void MirrorShield::ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& health,
                                  float workTime) {
  force = data.MirrorShield.force;
  reflection = data.MirrorShield.reflection + upgrade.reflect;
  Shield::ActivateShield(data, upgrade, health, workTime);
  hashedHealth = &health;
  rb = gameObject()->GetComponentInParent<engine::Rigidbody2D>();
  // Here the mask names the layers to react to, whereas in the other two kinds it names the layer
  // to pass over.
  mask = BulletMask(health.gameObject()->layer());
}

void MirrorShield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !engine::LayerMask::Contains(mask, other->gameObject()->layer())) return;
  engine::Rigidbody2D* body = other->attachedRigidbody();
  auto* bullet = other->gameObject()->GetComponent<Weapons::CollisionEffectsController>();
  if (!body || !bullet) return;
  // This call comes while the bullet still has its first shooter and layer. After it, the bullet
  // is credited to the wearer and moved to the wearer's bullet layer, which is not in the mask
  // when the sides use different layers, so entering again does not reflect it twice.
  bullet->ApplyDamageMirror(rb.get());
  if (Health* host = hashedHealth.get()) bullet->shootedUnit = host->CurrentHealthUser();
  if (engine::Transform* parent = transform()->parent()) {
    const int own = OwnBulletLayer(parent->gameObject()->layer());
    if (own >= 0) other->gameObject()->setLayer(own);
  }
  // Back the way it came, mirrored about the bubble's surface where it entered.
  const engine::Vector2 out = other->transform()->position() - transform()->position();
  const float length = out.magnitude();
  const engine::Vector2 v = body->velocity();
  if (length > 0) {
    const engine::Vector2 n = out / length;
    // `into` is the speed along the outward normal, negative when the bullet moves inward. With n
    // = (1, 0) and v = (-8, 3) it is -8, and the new velocity is (8, 3): the inward part flips and
    // the sideways part stays. A bullet already heading out keeps its velocity.
    const float into = v.x * n.x + v.y * n.y;
    if (into < 0) body->setVelocity(v - n * (2 * into));
  } else {
    // At the exact centre there is no normal to mirror about, so the bullet goes straight back.
    body->setVelocity(v * -1.0f);
  }
  PlayAttack();
}

}  // namespace Brawler::HealthSystem
