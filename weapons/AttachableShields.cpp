/*
 * Runs the life of a bubble hung on a parent object and the touch reactions of the shock, mirror
 * and thorns kinds. When enabled, the base remembers the parent and these kinds turn its layer
 * into a mask of colliders to ignore. A touch must pass that mask, the solid body test and the
 * kind's own filter before it causes a push or damage. ActivateShield starts Work, which counts
 * physics steps and hands over to ShieldAbort and End.
 */
#include "weapons/AttachableShields.h"

#include <cmath>
#include <utility>

#include "fighters/Health.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/ShieldBubble.h"

namespace Brawler::Shields {

namespace {

// Measured counterclockwise from the positive x axis, from -180 to 180: (0, 1) gives 90 and (-1,
// 0) gives 180. A zero heading gives 0.
float HeadingDegrees(engine::Vector2 heading) { return std::atan2(heading.y, heading.x) * 180.0f / engine::Mathf::PI; }

}  // namespace

// --- What every kind shares ---

void AttachableShield::OnEnable() {
  // The bubble has to be hung on its parent before it is switched on, or it switches itself off
  // again here.
  engine::Transform* up = transform()->parent();
  if (!up) {
    gameObject()->SetActive(false);
    return;
  }
  parent = up;
  transform()->setLocalRotation(0);
  if (endEffect) endEffect->gameObject()->SetActive(false);
}

// Stopping the routines can cut End off before it clears ending_ itself. Left set, the flag would
// make ShieldAbort refuse every later end.
void AttachableShield::OnDisable() {
  StopAllCoroutines();
  ending_ = false;
}

int AttachableShield::ParentMask() const {
  engine::Transform* up = parent.get();
  const int layer = up ? up->gameObject()->layer() : -1;
  // Layer 8 gives 1 << 8 = 256. The range check keeps the -1 of a missing parent out of the shift,
  // which would be undefined for it.
  return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

engine::Rigidbody2D* AttachableShield::SolidBody(engine::Collider2D* other) {
  return HealthSystem::Shield::SolidBody(other);
}

// Two colliders belong to the same fighter when the search upward finds the same Health. With no
// Health above the parent, nothing counts as the host.
bool AttachableShield::IsHost(engine::Collider2D* other) const {
  engine::Transform* up = parent.get();
  auto* host = up ? up->gameObject()->GetComponentInParent<HealthSystem::Health>() : nullptr;
  return host && other->gameObject()->GetComponentInParent<HealthSystem::Health>() == host;
}

// Without a host fighter the damage is still passed on, but with a null dealer.
void AttachableShield::Strike(engine::Collider2D* other, float damage, float deathForce) const {
  engine::Transform* up = parent.get();
  auto* host = up ? up->gameObject()->GetComponentInParent<HealthSystem::Health>() : nullptr;
  HealthSystem::Shield::Strike(host ? host->current.get() : nullptr, other, damage, deathForce);
}

// The object is switched on first because OnEnable hides the end effect by switching its object
// off.
void AttachableShield::Play(engine::ParticleSystem* effect) {
  if (!effect) return;
  effect->gameObject()->SetActive(true);
  effect->Play();
}

void AttachableShield::PlayHit() { Play(hitEffect.get()); }

void AttachableShield::ActivateShield(float workTime, std::function<void()> endCallback) {
  if (!gameObject()->activeInHierarchy()) return;  // a switched-off bubble runs no routine
  StartCoroutine(Work(workTime, std::move(endCallback)));
}

// A refused call drops its callback. Work is not stopped by an early end, so if its time runs out
// while End is still playing, its own callback is the one dropped.
void AttachableShield::ShieldAbort(std::function<void()> callback) {
  if (ending_ || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(End(std::move(callback)));
}

// Time is used up in whole physics steps: 0.05 s at a 0.02 s step takes three steps. A time of
// zero or less ends at once.
engine::Routine AttachableShield::Work(float workTime, std::function<void()> endCallback) {
  float remaining = workTime;
  while (remaining > 0) {
    co_await engine::NextFixedStep();
    remaining -= engine::Time::fixedDeltaTime();
  }
  ShieldAbort(std::move(endCallback));
}

engine::Routine AttachableShield::End(std::function<void()> callback) {
  // Set before the first wait, so that a second ShieldAbort during the end effect is turned away.
  ending_ = true;
  if (mainEffect) mainEffect->SetActive(false);
  engine::ParticleSystem* effect = endEffect.get();
  Play(effect);
  co_await engine::Seconds(effect ? effect->main().duration : 0.0f);
  // The look is restored before the bubble goes off, so that its next use starts visible.
  if (mainEffect) mainEffect->SetActive(true);
  ending_ = false;
  transform()->SetParent(nullptr);
  gameObject()->SetActive(false);
  if (callback) callback();
}

// --- Shock ---

void LightningShield::OnEnable() {
  // The base goes first because ParentMask reads the parent it stores.
  AttachableShield::OnEnable();
  if (parent) mask = ParentMask();
}

void LightningShield::ActivateShield(float workTime, std::function<void()> endCallback, float withForce,
                                     float withDamage) {
  force = withForce;
  damage = withDamage;
  AttachableShield::ActivateShield(workTime, std::move(endCallback));
}

// The filters leave a limb with a solid body that belongs to a fighter other than the host.
void LightningShield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || engine::LayerMask::Contains(mask, other->gameObject()->layer())) return;
  engine::Rigidbody2D* body = SolidBody(other);
  if (!body || !other->transform()->parent() || IsHost(other)) return;
  if (!other->gameObject()->GetComponentInParent<HealthSystem::Health>()) return;
  const engine::Vector2 heading = other->transform()->position() - transform()->position();
  if (attackOffsetHolder) attackOffsetHolder->setLocalRotation(HeadingDegrees(heading));
  Play(attackEffect.get());
  // Dividing by the length makes the push equally strong at any distance: heading (3, 4) with
  // force 10 gives (6, 8). At zero length there is no direction, so the push is skipped but the
  // strike below still happens.
  if (const float length = heading.magnitude(); length > 0) body->AddForce(heading / length * force);
  Strike(other, damage, force);
}

// --- Mirror ---

void MirrorShield::OnEnable() {
  AttachableShield::OnEnable();
  if (parent) mask = ParentMask();
}

void MirrorShield::ActivateShield(float workTime, std::function<void()> endCallback, float withForce) {
  force = withForce;
  AttachableShield::ActivateShield(workTime, std::move(endCallback));
}

// The bullet is known by the controller on the touching object itself, with no search upward. It
// is pushed but takes no damage.
void MirrorShield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || engine::LayerMask::Contains(mask, other->gameObject()->layer())) return;
  engine::Rigidbody2D* body = SolidBody(other);
  if (!body || !other->transform()->parent()) return;
  if (!other->gameObject()->GetComponent<Weapons::CollisionEffectsController>()) return;
  const engine::Vector2 heading = other->transform()->position() - transform()->position();
  if (const float length = heading.magnitude(); length > 0) body->AddForce(heading / length * force);
  Play(attackEffect.get());
}

// --- Thorns ---

void SpinesShield::OnEnable() {
  AttachableShield::OnEnable();
  if (parent) mask = ParentMask();
}

void SpinesShield::ActivateShield(float workTime, std::function<void()> endCallback, float withDamage) {
  damage = withDamage;
  AttachableShield::ActivateShield(workTime, std::move(endCallback));
}

void SpinesShield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || engine::LayerMask::Contains(mask, other->gameObject()->layer())) return;
  // The parent test is the reverse of the shock kind's: an object with a parent is turned away, so
  // limbs cause no extra stings.
  if (!SolidBody(other) || other->transform()->parent()) return;
  if (!other->gameObject()->GetComponentInParent<HealthSystem::IDamageable>()) return;
  if (charHit) {
    const engine::Vector2 heading = other->transform()->position() - transform()->position();
    charHit->transform()->setRotation(-HeadingDegrees(heading));
  }
  Play(charHit.get());
  Strike(other, damage, 0);
}

}  // namespace Brawler::Shields
