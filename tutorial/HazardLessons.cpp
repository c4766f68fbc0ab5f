/*
 * Drives a level's scripted hazards, from contact or start-up to the final win. The launcher and
 * the thorns share Throws to decide whether a contact counts and PlayerAbove to find the fighter,
 * whose chest velocity they then set. The plate and the teleporter listen to a component on their
 * own object, report a tutorial step and drop their listener on destruction. The saw starts a
 * colour fade and a slow-down side by side; the slow-down leads on to EndMessage, which restores
 * time and declares the win.
 */
#include "tutorial/HazardLessons.h"

#include "fighters/Player.h"
#include "foundation/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "tutorial/TutorialSteps.h"

namespace Brawler::Tutorial {

Person::Player* PlayerAbove(engine::GameObject* touching) {
  return touching ? touching->GetComponentInParent<Person::Player>() : nullptr;
}

// With markOnce set, a first "body" contact returns true and sets once, and a second returns
// false. With it unset, once is left alone, so a caller whose flag starts false gets true for each
// such contact. "enemyBody" ignores the flag, and other layers give false.
bool Throws(engine::GameObject* touching, bool& once, bool markOnce) {
  const int body = engine::LayerMask::NameToLayer("body");
  const int enemyBody = engine::LayerMask::NameToLayer("enemyBody");
  if (!touching) return false;
  const int layer = touching->layer();
  if (layer == body) {
    if (once) return false;
    if (markOnce) once = true;
    return true;
  }
  return layer == enemyBody;
}

void TrampTutor::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // multipleCollision turns the marking off, which lets the player's body be thrown again and
  // again.
  if (!Throws(collision.gameObject, collided, !multipleCollision)) return;
  Person::Player* player = PlayerAbove(collision.gameObject);
  if (!player) return;
  if (toDisable && toDisable->activeSelf()) toDisable->SetActive(false);
  // Replaces the chest's velocity instead of adding to it. Normalizing leaves forceDir just its
  // direction, so (0, 1) and (0, 5) both give (0, 10) at velocity 10.
  if (engine::Rigidbody2D* chest = player->ChestRB()) chest->setVelocity(forceDir.normalized() * velocity);
  StartSlowMotion();
}

void TrampTutor::StartSlowMotion() {
  // A second throw during the ramp would otherwise leave two SlowDown routines setting the time
  // scale in the same frames.
  StopAllCoroutines();
  StartCoroutine(SlowDown());
}

engine::Routine TrampTutor::SlowDown() {
  float p = 0;
  while (p < 1) {
    p += engine::Time::deltaTime() / changeTime;
    // Goes in a straight line from 1 to endTimeScale: with 0.3, p = 0.5 gives 1 - 0.7 * 0.5 =
    // 0.65. The min keeps the last step from passing the target.
    ScaledTime(1 + (endTimeScale - 1) * std::min(p, 1.0f));
    co_await engine::NextFrame();
  }
  ScaledTime(endTimeScale);
}

}  // namespace Brawler::Tutorial

namespace Brawler::Tutorial {

// --- Thorns ---

void ThornsTutor::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!Throws(collision.gameObject, collided)) return;
  Person::Player* player = PlayerAbove(collision.gameObject);
  if (!player) return;
  if (engine::Rigidbody2D* chest = player->ChestRB()) chest->setVelocity(forceDir.normalized() * velocity);
  // The throw is already done here, so a missing effect, contact or pool costs just the blood.
  if (blood.empty() || collision.contacts.empty() || !ObjectPooler::instance) return;
  const engine::ContactPoint2D& contact = collision.contacts.front();
  const float angle = engine::Vector2::SignedAngle({1, 0}, contact.normal);
  engine::GameObject* made = ObjectPooler::instance->GetPooledObject(blood, contact.point, angle);
  if (!made) return;
  effect = made;
  rotTex = made->GetComponent<RotateTextureSheet>();
  if (rotTex) rotTex->normal = contact.normal;
  // Parented to the touched body so that the effect moves along with it, and switched on after its
  // place and normal are set.
  made->transform()->SetParent(collision.gameObject->transform());
  made->SetActive(true);
}

// --- Waiting bomb ---

void TutorBomb::Start() {
  rb = GetComponent<engine::Rigidbody2D>();
  bomb = GetComponent<Weapons::Bomb>();
  // Both the physics freeze and the disabled Bomb are undone together in Enable.
  if (bomb) bomb->setEnabled(false);
  if (rb) rb->setConstraints(engine::RigidbodyConstraints2D::FreezeAll);
  Invoke("Enable", delay, [this] { Enable(); });
}

void TutorBomb::Enable() {
  if (rb) rb->setConstraints(engine::RigidbodyConstraints2D::None);
  if (bomb) bomb->setEnabled(true);
}

// --- Plate and teleporter ---

void TutorButtonPressed::Start() {
  NormalTime();
  plate_ = GetComponent<OnOffButton>();
  if (!plate_) return;
  // The callback captures this, so the id is kept for OnDestroy to remove it before the component
  // goes away.
  listener_ = plate_->ButtonPressed.Add([this] {
    if (pressed) return;
    pressed = true;
    SendStepNumber(9);
  });
}

void TutorButtonPressed::OnDestroy() {
  if (plate_ && listener_) plate_->ButtonPressed.Remove(listener_);
}

void TeleportAnalityc::Start() {
  teleporter_ = GetComponent<DoodleJump>();
  if (!teleporter_) return;
  listener_ = teleporter_->InTeleport.Add([this] {
    // Checked at each teleport, so one in another scene reports nothing and leaves the listener in
    // place.
    if (!InScene(kTutorial32)) return;
    SendStep(Step::Teleport);
    Stop();
  });
}

void TeleportAnalityc::Stop() {
  if (teleporter_ && listener_) teleporter_->InTeleport.Remove(listener_);
  // Zeroing the id makes the later call from OnDestroy do nothing after a teleport has already
  // removed the listener.
  listener_ = 0;
}

void TeleportAnalityc::OnDestroy() { Stop(); }

// --- The saw over the water ---

void TutorialSawEnd::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const int body = engine::LayerMask::NameToLayer("body");
  const int enemyBody = engine::LayerMask::NameToLayer("enemyBody");
  engine::GameObject* touching = collision.gameObject;
  if (applied || !touching || (touching->layer() != body && touching->layer() != enemyBody)) return;
  // Set at the first fighter contact, so further body parts hitting the saw do not restart the
  // ending.
  applied = true;
  engine::Time::SetTimeScale(1);
  if (endCam) endCam->setEnabled(true);
  engine::Transform* parent = touching->transform()->parent();
  // The touched part's parent is taken as the root, so its sibling parts are loosened too; a part
  // without a parent stands for itself.
  engine::GameObject* root = parent ? parent->gameObject() : touching;
  for (engine::Rigidbody2D* rb : root->GetComponentsInChildren<engine::Rigidbody2D>(true)) {
    rb->setGravityScale(5);
    rb->setMass(2);
    rb->setAngularDrag(2);
    rb->setDrag(2);
    if (auto* hinge = rb->GetComponent<engine::HingeJoint2D>()) {
      // From here on the joint can snap once its load passes these limits, instead of holding the
      // limb on.
      hinge->setBreakForce(breakForce);
      hinge->setBreakTorque(breakTorque);
    }
  }
  for (engine::SpringJoint2D* spring : root->GetComponentsInChildren<engine::SpringJoint2D>(true)) {
    spring->setBreakForce(breakForce);
    spring->setBreakTorque(breakTorque);
  }
  if (effector) effector->setEnabled(true);
  StartCoroutine(FadeColours());
  StartCoroutine(SlowDown());
}

engine::Routine TutorialSawEnd::FadeColours() {
  co_await engine::RealSeconds(fullTimescaleWaitTime);
  const engine::Color waterStart = waterSprite ? waterSprite->color() : engine::Color::white();
  const engine::SpriteRenderer* firstSaw = sawSprites.empty() ? nullptr : sawSprites.front().get();
  // The first saw's colour serves as the start for all of them, so saws of differing colours jump
  // to it when the fade begins.
  const engine::Color sawStart = firstSaw ? firstSaw->color() : engine::Color::white();
  float p = 0;
  while (p <= 1) {
    // The floor on the divisor keeps a zero changeColorTime from dividing by zero; the fade then
    // ends almost at once. With a time of 1 and frames of 0.02, p grows by 0.02 a frame, about 50
    // frames in all.
    p += engine::Time::deltaTime() / std::max(changeColorTime, 0.0001f);
    const float t = std::min(p, 1.0f);
    if (waterSprite) waterSprite->setColor(engine::Color::Lerp(waterStart, waterEndColor, t));
    for (engine::Ref<engine::SpriteRenderer>& saw : sawSprites)
      if (saw) saw->setColor(engine::Color::Lerp(sawStart, sawEndColor, t));
    co_await engine::NextFrame();
  }
  if (waterSprite) waterSprite->setColor(waterEndColor);
  for (engine::Ref<engine::SpriteRenderer>& saw : sawSprites)
    if (saw) saw->setColor(sawEndColor);
}

engine::Routine TutorialSawEnd::SlowDown() {
  float p = 0;
  while (p < 1) {
    p += engine::Time::deltaTime() / std::max(changeTime, 0.0001f);
    ScaledTime(1 + (endTimeScale - 1) * std::min(p, 1.0f));
    co_await engine::NextFrame();
  }
  ScaledTime(endTimeScale);
  // Started after the ramp is complete, so the message's wait comes on top of changeTime.
  StartCoroutine(EndMessage());
}

engine::Routine TutorialSawEnd::EndMessage() {
  co_await engine::RealSeconds(2);
  // Time is restored before the win is declared, so the results do not begin in slow motion.
  NormalTime();
  if (results) results->YouWin(false);
}

}  // namespace Brawler::Tutorial
