/*
 * StartHunting picks the aim and starts the Hunt coroutine, which steers with physics forces once
 * per fixed step. Contact with a body, lethal damage and the end of the work time all lead to Exp,
 * which damages what lies in the blast circle and leaves DisableCollider to switch the object off
 * after explosionTime. isExplouded is the latch they share: Exp sets it, and StartHunting,
 * DisableCollider and OnDisable clear it. Since OnDisable drops the aim and stops the coroutine,
 * each release has to go through StartHunting.
 */
#include "weapons/SuperAmeba.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "fighters/DamageEntry.h"
#include "fighters/FoundationServices.h"
#include "fighters/Hit.h"
#include "fighters/Target.h"
#include "foundation/LevelSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "weapons/PickupRules.h"

namespace Brawler::Boosts {

void SuperAmeba::OnValidate() {
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (!trigger) trigger = GetComponent<engine::CircleCollider2D>();
  if (trigger) trigger->setIsTrigger(true);
}

// Stops Hunt and any pending DisableCollider, so neither carries over into the next release of the
// same object.
void SuperAmeba::OnDisable() {
  StopAllCoroutines();
  CancelInvoke();
  pickupedTarget = nullptr;
  currentAim = nullptr;
  isExplouded = false;
  if (explosionCol) explosionCol->setEnabled(false);
}

void SuperAmeba::StartHunting(Targets::Target* pickedTarget, float speed, float workTime, float startHealth) {
  // Without a picker there is nobody to exclude from the aims and no layer to take over.
  if (!pickedTarget) {
    gameObject()->SetActive(false);
    return;
  }
  health = startHealth;
  alive = true;
  targets.clear();
  for (Targets::Target* t : engine::FindObjectsOfType<Targets::Target>()) targets.emplace_back(t);
  // The aim is the nearest living fighter that is not the picker.
  const engine::Vector2 here = transform()->position();
  // Living fighters sort before dead ones, then by squared distance, which gives the same order
  // without a root. Living fighters 3 and 5 units away and a dead one at 1 unit end up as 3, 5,
  // dead.
  std::stable_sort(targets.begin(), targets.end(), [here](const auto& a, const auto& b) {
    const bool aliveA = a->GetHealth() && a->GetHealth()->alive, aliveB = b->GetHealth() && b->GetHealth()->alive;
    if (aliveA != aliveB) return aliveA;
    return (a->transform()->position() - here).sqrMagnitude() < (b->transform()->position() - here).sqrMagnitude();
  });
  if (explosionCol) explosionCol->setEnabled(false);
  isExplouded = false;
  pickupedTarget = pickedTarget;
  currentAim = nullptr;
  for (const auto& t : targets)
    if (t.get() != pickedTarget) {
      currentAim = t.get();
      break;
    }
  // A layer mask, not a layer number: an aim on layer 9 gives 1 << 9 = 512. With no aim it is 0
  // and the blast query matches nothing.
  layerToExplode = currentAim ? (1 << currentAim->gameObject()->layer()) : 0;
  gameObject()->setLayer(pickedTarget->gameObject()->layer());
  transform()->SetParent(nullptr);
  gameObject()->SetActive(true);
  StartCoroutine(Hunt(speed, workTime));
}

// With a step of 0.5 and a workTime of 2, the fourth step brings t to 2 and sets off the blast.
// After an earlier explosion that branch is skipped, and the loop idles on until OnDisable stops
// it or t passes workTime + 1.
engine::Routine SuperAmeba::Hunt(float speed, float workTime) {
  float t = 0;
  while (t <= workTime + 1) {
    const float step = engine::Time::fixedDeltaTime();
    engine::Vector2 toAim{0, 0};
    if (Targets::Target* aim = currentAim.get()) {
      const engine::Vector2 d = aim->transform()->position() - transform()->position();
      const float length = d.magnitude();
      // An ameba exactly on its aim keeps a zero direction, which avoids dividing by 0 and leaves
      // its rotation alone.
      if (length > 0) toAim = d / length;
    }
    engine::Rigidbody2D* body = rb.get();
    lastMagnitude = body ? body->position().magnitude() : 0;
    if (lastMagnitude > 0.1f) Sensors(toAim, speed * step);
    if (body) {
      body->AddForce(toAim * speed * step);
      if (toAim.sqrMagnitude() > 0) body->setRotation(std::atan2(toAim.y, toAim.x) * engine::Mathf::Rad2Deg);
    }
    co_await engine::NextFixedStep();
    t += step;
    // The flag is read after the wait because a contact or a hit may have set off the blast
    // meanwhile.
    if (t >= workTime && !isExplouded) {
      Exp();
      co_return;
    }
  }
}

// The rays fan out at 45 degrees above, along and below the right axis, which Hunt turns toward
// the aim. Each ray that hits adds its own push, so one step can add up to three; isHit keeps the
// result of the last ray alone.
void SuperAmeba::Sensors(engine::Vector2 toAim, float s) {
  const engine::Vector2 right = transform()->right(), up = transform()->up();
  const engine::Vector2 rays[3] = {(right + up) / 2, right, (right - up) / 2};
  for (const engine::Vector2& ray : rays) {
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(transform()->position(), ray.normalized(), sensorLength, mask.value);
    isHit = static_cast<bool>(hit);
    // Pushed toward the aim at the point the feeler met.
    if (isHit && rb) rb->AddForceAtPosition(toAim * s, hit.point);
  }
}

void SuperAmeba::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || isExplouded || !gameObject()->activeInHierarchy()) return;
  if (Weapons::Pickups::OnLayer(FoundationServices::Settings().layerMask.bodyLayerMask, other->gameObject()->layer()))
    Exp();
}

void SuperAmeba::TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) {
  // The base class runs first, so the check below sees the health left after this hit.
  Health::TakeDamage(damageTaken, col, deathForce);
  if (health <= 0) Exp();
}

void SuperAmeba::TakeDamageNetwork(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal,
                                   float deathForce, int bodyRBid) {
  Health::TakeDamageNetwork(damageTaken, hitPoint, normal, deathForce, bodyRBid);
  if (health <= 0) Exp();
}

void SuperAmeba::Exp() {
  if (isExplouded) return;
  if (exp) exp->Play();
  // Set before any damage is dealt, so a hit that comes back to this ameba from the loop below
  // cannot start a second blast.
  isExplouded = true;
  ++explosions;
  engine::Vector2 centre = transform()->position();
  float radius = 0;
  if (engine::CircleCollider2D* blast = explosionCol.get()) {
    blast->setEnabled(true);
    centre = blast->transform()->TransformPoint(blast->offset());
    // The larger axis scales the circle, and the absolute value keeps a mirrored object from
    // giving a negative radius: radius 2 at scale (1.5, -3) becomes 6.
    radius = blast->radius() *
             std::max(std::abs(blast->transform()->lossyScale().x), std::abs(blast->transform()->lossyScale().y));
  }
  std::array<engine::Collider2D*, kBlastSlots> found{};
  const int count = radius > 0 ? engine::Physics2D::OverlapCircleNonAlloc(centre, radius, found, layerToExplode) : 0;
  std::vector<HealthSystem::IDamageable*> victims;
  for (int i = 0; i < count; ++i) {
    // Several colliders of one body resolve to the same damageable, so three limbs in the circle
    // still make one victim.
    auto* d = found[static_cast<size_t>(i)]->gameObject()->GetComponentInParent<HealthSystem::IDamageable>();
    if (d && std::find(victims.begin(), victims.end(), d) == victims.end()) victims.push_back(d);
  }
  lastBlastHits = 0;
  for (HealthSystem::IDamageable* victim : victims) {
    if (!victim->CurrentHealthUser()) continue;
    HealthSystem::Hit hit;
    hit.victim = victim;
    hit.damage = data.amebaDamage;
    hit.deathForce = kBlastDeathForce;
    HealthSystem::DamageEntry::Apply(hit);
    ++lastBlastHits;
  }
  Invoke("DisableCollider", explosionTime, [this] { DisableCollider(); });
}

void SuperAmeba::DisableCollider() {
  isExplouded = false;
  if (explosionCol) explosionCol->setEnabled(false);
  // Deactivating brings on OnDisable, which ends a Hunt still looping after an early blast.
  gameObject()->SetActive(false);
}

}  // namespace Brawler::Boosts
