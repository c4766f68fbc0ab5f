/*
 * Runs one throw per activation: OnEnable takes the target from the holder, hides the held gun and
 * schedules both the push and the switch-off. Throw then drives the body towards the target over
 * several frames until it is done or a collision stops it. The first collision shows an effect and
 * brings the switch-off forward. OnDisable undoes the hiding, cancels what is still pending and
 * restores the local position, so the object is ready for its next activation.
 */
#include "weapons/HarleyHammer.h"

#include <random>
#include <string>

#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/Health.h"
#include "foundation/LevelSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/LayerMask.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Weapons {

void HarleyHammer::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (!gp) gp = GetComponentInParent<GunPosition>();
  col = GetComponent<engine::Collider2D>();
  startPos = transform()->localPosition();
  if (auto* effects = GetComponent<CollisionEffectsController>())
    if (GunPosition* holder = gp.get()) effects->shootedUnit = holder->user.get();
  awake_ = true;
}

void HarleyHammer::OnEnable() {
  // Until Awake has stored the start position and the references, an activation does not count as
  // a throw.
  if (!awake_) return;
  ++throws;
  // An empty hitEffect marks the throw as not yet landed; OnCollisionEnter2D fills it to let only
  // the first contact count.
  hitEffect = nullptr;
  if (col) col->setEnabled(true);
  if (GunPosition* holder = gp.get()) {
    gameObject()->setLayer(holder->gameObject()->layer());
    target = holder->harleyTarget;
    if (auto* effects = GetComponent<CollisionEffectsController>()) effects->shootedUnit = holder->user.get();
    if (engine::GameObject* gun = holder->HeldGun()) {
      for (auto* s : gun->GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (s->enabled()) {
          // Only parts that were enabled are recorded, so OnDisable does not turn on any that were
          // already off.
          s->setEnabled(false);
          gunSprite.emplace_back(s);
        }
      for (auto* p : gun->GetComponentsInChildren<engine::ParticleSystem>(true))
        if (p->gameObject()->name().rfind("GlowGun", 0) != 0 && p->enabled()) {
          p->setEnabled(false);
          particles.emplace_back(p);
        }
    }
  }
  const SpecialSetup& tuning = FoundationServices::Settings().specials;
  Invoke("AddForce", hitDelay, [this] { AddForce(); });
  Invoke("Disable", tuning.hammerLiveTime, [this] { Disable(); });
}

void HarleyHammer::AddForce() { StartCoroutine(Throw()); }

engine::Routine HarleyHammer::Throw() {
  float p = 0;
  while (p < 1) {
    // p grows with the share of timeToAddForce that has passed: at 0.3 s and 0.03 s frames the
    // first push has a tenth of the force, the next two tenths. A time of zero gives a single full
    // push.
    p += timeToAddForce > 0 ? engine::Time::deltaTime() / timeToAddForce : 1.0f;
    if (engine::Rigidbody2D* body = rb.get()) {
      const engine::Vector2 at = forcePoint ? forcePoint->position() : transform()->position();
      body->AddForceAtPosition((target - at).normalized() * force * p, at, engine::ForceMode2D::Impulse);
    }
    co_await engine::NextFrame();
  }
}

void HarleyHammer::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (col) col->setEnabled(false);
  if (hitEffect) return;
  const SpecialSetup& tuning = FoundationServices::Settings().specials;
  const bool onBody =
      collision.gameObject &&
      engine::LayerMask::Contains(static_cast<int>(FoundationServices::Settings().layerMask.bodyLayerMask),
                                  collision.gameObject->layer());
  const engine::Vector2 at = collision.contactCount() > 0 ? collision.contacts[0].point : transform()->position();
  engine::GameObject* made = FoundationServices::SpawnPooled(onBody ? tuning.harleyHit : tuning.harleyGround, at, 0.0f);
  if (!made)
    made = gameObject();  // without an effect the blow still counts once
  else
    made->SetActive(true);
  hitEffect = made;
  if (onBody) ++hits;
  // Replaces the switch-off still pending from OnEnable, leaving the hit 0.1 s before the hammer
  // goes.
  CancelInvoke("Disable");
  Invoke("Disable", 0.1f, [this] { Disable(); });
  // A throw still running would add another impulse next frame, after the velocity below has been
  // cleared.
  StopAllCoroutines();
  if (engine::Rigidbody2D* body = rb.get()) {
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
  }
}

void HarleyHammer::Disable() { gameObject()->SetActive(false); }

void HarleyHammer::OnDisable() {
  for (auto& s : gunSprite)
    if (s) s->setEnabled(true);
  for (auto& p : particles)
    if (p) p->setEnabled(true);
  gunSprite.clear();
  particles.clear();
  // The remainder 0..29 less 15 gives a whole angle from -15 to 14 degrees, the tilt the next
  // throw starts with.
  transform()->setLocalRotation(static_cast<float>(static_cast<int>(random_() % 30) - 15));
  transform()->setLocalPosition(startPos);
  StopAllCoroutines();
  CancelInvoke();
}

}  // namespace Brawler::Weapons
