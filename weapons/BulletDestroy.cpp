/*
 * Switches a bullet's object off when its flight ends and restores it at the next switch-on. A
 * contact goes through ObjectControlDelay, which waits for the end of the frame, to ObjectControl,
 * where the type decides what happens. The life timer and the distance check in Update switch the
 * object off directly.
 */
#include "weapons/BulletDestroy.h"

#include <cmath>

#include "fighters/FoundationServices.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Weapons {

void BulletDestroy::Awake() {
  col_ = GetComponent<engine::Collider2D>();
  rb_ = GetComponent<engine::Rigidbody2D>();
  spr_ = GetComponent<engine::SpriteRenderer>();
  colCon_ = GetComponent<CollisionEffectsController>();
}

float BulletDestroy::FlightLife() const { return lifeTime + (colCon_ ? colCon_->lifeTimeMod : 0.0f); }

void BulletDestroy::OnEnable() {
  // A timer left from the previous flight would otherwise cut the new one short.
  StopAllCoroutines();
  CancelInvoke();
  ending_ = false;
  if (spr_) spr_->setEnabled(true);
  if (col_) col_->setEnabled(true);
  for (auto* trail : GetComponentsInChildren<engine::TrailRenderer>()) trail->Clear();
  if (rb_) rb_->setConstraints(engine::RigidbodyConstraints2D::None);
  // The launcher hands its deltas over before switching the bullet on, so the timer reads them here.
  if (type == disableType::lifeTime || type == disableType::lifeTimeAndCollision)
    StartCoroutine(DisableLater(FlightLife()));
}

void BulletDestroy::Update() {
  const engine::Vector2 at = transform()->position();
  // Each axis is tested alone: (61, 0) ends the flight, while (50, 50) does not, though it lies
  // farther from the origin.
  if (std::abs(at.x) > kOutOfSight || std::abs(at.y) > kOutOfSight) gameObject()->SetActive(false);
}

engine::Routine BulletDestroy::DisableLater(float seconds) {
  co_await engine::Seconds(seconds);
  gameObject()->SetActive(false);
}

void BulletDestroy::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->layer() == FoundationServices::Settings().layerMask.shieldLayer)
    return;
  ObjectControlDelay();
}

void BulletDestroy::ObjectControlDelay() {
  // Several contacts in one frame lead to a single ending; EndOfFrameControl lowers the flag
  // again.
  if (ending_) return;
  ending_ = true;
  StartCoroutine(EndOfFrameControl());
}

engine::Routine BulletDestroy::EndOfFrameControl() {
  co_await engine::EndOfFrame();
  ending_ = false;
  ObjectControl();
}

void BulletDestroy::ObjectControl() {
  switch (type) {
    case disableType::objectDisable:
    case disableType::lifeTimeAndCollision:
      gameObject()->SetActive(false);
      break;
    case disableType::withDelay:
      // The object stays active but hidden, untouchable and frozen until the delay has run;
      // OnEnable undoes the hiding and the freeze.
      if (spr_) spr_->setEnabled(false);
      if (col_) col_->setEnabled(false);
      if (rb_) {
        rb_->setVelocity({0, 0});
        rb_->setConstraints(engine::RigidbodyConstraints2D::FreezeAll);
      }
      StartCoroutine(DisableLater(delay));
      break;
    case disableType::lifeTime:
      // A contact changes nothing for this type, as the timer from OnEnable ends the flight.
      break;
  }
}

}  // namespace Brawler::Weapons
