/*
 * Drives two jointed arms between a guard and alternating punches. Update advances one timer,
 * punchTime, and reads the fire control; Punches uses that timer with leftPunched to choose the
 * hand, and Punch frees the arm before pushing its knuckle body. SetNormalJoints and
 * SetFlippedJoints build the guard for each facing, and StopMelee undoes it. Start has to find the
 * gun holder first, because the aim, the fire control and the fist mode flag are all reached
 * through it.
 */
#include "fighters/MeleeCon.h"

#include "fighters/GunPosition.h"
#include "fighters/Knuckle.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

// --- MeleeHand -------------------------------------------------------------------------------------

void MeleeHand::SetMotor(engine::HingeJoint2D* joint2D, float speed, float force) {
  if (!joint2D) return;
  joint2D->setMotor({speed, force});
  joint2D->setUseMotor(true);
}

void MeleeHand::EnableMotor(engine::HingeJoint2D* joint2D, bool b) {
  if (joint2D && joint2D->useMotor() != b) joint2D->setUseMotor(b);
}

void MeleeHand::SetLimits(engine::HingeJoint2D* joint2D, float min, float max) {
  if (!joint2D) return;
  joint2D->setLimits({min, max});
  joint2D->setUseLimits(true);
}

void MeleeHand::EnableLimit(engine::HingeJoint2D* joint2D, bool b) {
  if (joint2D && joint2D->useLimits() != b) joint2D->setUseLimits(b);
}

void MeleeHand::SetNormalPosition(float elbowNormalMin, float elbowNormalMax, float shoulderNormalMin,
                                  float shoulderNormalMax) {
  SetLimits(elbow.get(), elbowNormalMin, elbowNormalMax);
  SetLimits(shoulder.get(), shoulderNormalMin, shoulderNormalMax);
}

void MeleeHand::SetFlippedPosition(float elbowFlipMin, float elbowFlipMax, float shoulderFlipMin,
                                   float shoulderFlipMax) {
  SetLimits(elbow.get(), elbowFlipMin, elbowFlipMax);
  SetLimits(shoulder.get(), shoulderFlipMin, shoulderFlipMax);
}

// --- MeleeCon --------------------------------------------------------------------------------------

namespace {

/// Turns the elbow's object to a rotation, by the shorter way: the same rotation written with the
/// angle nearest to where the body stands, so that its joints are not wound a turn round.
void TurnElbow(MeleeHand& hand, float degrees) {
  engine::HingeJoint2D* elbow = hand.elbow.get();
  if (!elbow) return;
  engine::Rigidbody2D* body = elbow->attachedRigidbody();
  const float current = body ? body->rotation() : elbow->transform()->rotation();
  // With the body at -200 and a goal of 136.4, the difference folds from 336.4 to -23.6, so the
  // body goes to -223.6 instead of swinging 336.4 degrees.
  const float target = current + engine::Mathf::DeltaAngle(current, degrees);
  if (body)
    body->setRotation(target);
  else
    elbow->transform()->setRotation(target);
}

}  // namespace

void MeleeCon::Start() {
  gp = GetComponent<GunPosition>();
  // A full timer makes the first punch available from the next update on. StopMelee leaves it
  // alone here because no pair has been begun.
  punchTime = cooldown;
  StopMelee();
}

bool MeleeCon::RoundStarted() const {
  if (isBot) return true;
  const auto* body = body_.Get(gameObject());
  return !body || body->IsGameStart;
}

void MeleeCon::Update() {
  const auto* health = health_.Get(gameObject());
  if ((health && !health->alive) || !RoundStarted()) return;
  // The cooldown runs outside fist mode too, so time spent without the fists out counts towards
  // the next punch.
  punchTime += engine::Time::deltaTime();
  SetTrigger();
  GunPosition* holder = gp.get();
  if (!holder || !holder->melee) return;
  // The owner's device throws the punches; offline this one throws them all, with no view to look for.
  if (NetworkAuthority::IsOnline() && !NetworkAuthority::IsOurs(View())) return;
  const bool fire = holder->FirePressed();
  if (fire) Punches();
  // Punch leaves the elbows loose; a tenth of a second after the timer restarts, their motors pull
  // the arms back. After a left punch the timer stands above cooldown, so the elbows stay loose
  // until the right punch or a release sets it to 0.
  if (punchTime > 0.1f && punchTime < cooldown) {
    MeleeHand::EnableMotor(leftHand.elbow.get(), true);
    MeleeHand::EnableMotor(rightHand.elbow.get(), true);
  }
  if (!fire) {
    MeleeHand::EnableMotor(leftHand.shoulder.get(), true);
    MeleeHand::EnableMotor(rightHand.shoulder.get(), true);
    // Letting go after only the left punch closes the pair and costs a full cooldown, so quick
    // presses cannot skip the wait.
    if (leftPunched) {
      punchTime = 0;
      leftPunched = false;
    }
  }
}

void MeleeCon::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::StopMelee, [this](const engine::RpcInfo& info) {
    if (NetworkAuthority::FromControllerOrMaster(View(), info, RemoteCalls::StopMelee.name)) StopMelee();
  });
}

// Only a bot with a non-zero aim gets the trigger on; for other fighters it is kept off.
void MeleeCon::SetTrigger() {
  engine::Collider2D* t = trigger.get();
  if (!t) return;
  bool on = false;
  if (isBot) {
    const GunPosition* holder = gp.get();
    on = holder && (holder->joystick.x != 0 || holder->joystick.y != 0);
  }
  if (t->enabled() != on) t->setEnabled(on);
}

void MeleeCon::SetNormalJoints() {
  for (MeleeHand* hand : {&leftHand, &rightHand}) {
    TurnElbow(*hand, kGuardElbowRotation);
    hand->SetNormalPosition(elbowNormalMin, elbowNormalMax, shoulderNormalMin, shoulderNormalMax);
    MeleeHand::SetMotor(hand->elbow.get(), elbowMotorForce, elbowMotorTorque);
    MeleeHand::SetMotor(hand->shoulder.get(), shoulderMotorForce, shoulderMotorTorque);
  }
  EnableKnuckles(true);
}

void MeleeCon::SetFlippedJoints() {
  for (MeleeHand* hand : {&leftHand, &rightHand}) {
    // Mirror of the guard angle: 360 - 136.3972 = 223.6028. The motor speeds change sign with it,
    // but the torque is a maximum and keeps its sign.
    TurnElbow(*hand, 360.0f - kGuardElbowRotation);
    hand->SetFlippedPosition(elbowFlipMin, elbowFlipMax, shoulderFlipMin, shoulderFlipMax);
    MeleeHand::SetMotor(hand->elbow.get(), -elbowMotorForce, elbowMotorTorque);
    MeleeHand::SetMotor(hand->shoulder.get(), -shoulderMotorForce, shoulderMotorTorque);
  }
  EnableKnuckles(true);
}

void MeleeCon::StopMelee() {
  for (MeleeHand* hand : {&leftHand, &rightHand}) {
    MeleeHand::EnableMotor(hand->elbow.get(), false);
    MeleeHand::EnableMotor(hand->shoulder.get(), false);
    MeleeHand::EnableLimit(hand->elbow.get(), false);
    MeleeHand::EnableLimit(hand->shoulder.get(), false);
  }
  EnableKnuckles(false);
  if (GunPosition* holder = gp.get()) holder->melee = false;
  // The gun holder ends fist mode as soon as the fire control is let go, before this component's
  // update reaches its release step: a pair begun with a left punch ends here as well, so that the
  // next press starts with a left punch again.
  if (leftPunched) {
    punchTime = 0;
    leftPunched = false;
  }
}

// A two-step sequence on punchTime. With the defaults the left punch comes above 0.5 and sets the
// timer to 0.501, the right one follows at 0.75, and the reset to 0 makes the next left punch wait
// out the cooldown again.
void MeleeCon::Punches() {
  if (punchTime <= cooldown) return;
  if (!leftPunched) {
    Punch(leftHand);
    leftPunched = true;
    punchTime = cooldown + 0.001f;
  }
  if (punchTime >= cooldown + leftRightDelta) {
    Punch(rightHand);
    punchTime = 0;
    leftPunched = false;
  }
}

void MeleeCon::LeftPunch() {
  Punch(leftHand);
  leftPunched = true;
  punchTime = cooldown + 0.001f;
}

void MeleeCon::RightPunch() {
  Punch(rightHand);
  punchTime = 0;
  leftPunched = false;
}

// The motors go off first, or they would hold the arm against the impulse. That, and switching the
// knuckles on, happens even when the body or the holder is missing.
void MeleeCon::Punch(MeleeHand& hand) {
  MeleeHand::EnableMotor(hand.elbow.get(), false);
  MeleeHand::EnableMotor(hand.shoulder.get(), false);
  EnableKnuckles(true);
  engine::Rigidbody2D* knuckle = hand.knuckle.get();
  const GunPosition* holder = gp.get();
  if (!knuckle || !holder) return;
  // Old speed is dropped so that it does not add to the punch. The aim is normalized, so its
  // length does not matter: (0.3, 0.4) gives an impulse of (24, 32) at the default force of 40. A
  // zero aim gives no push, yet the animation is still triggered.
  knuckle->setVelocity({});
  const engine::Vector2 aim = holder->joystick;
  if (aim.x != 0 || aim.y != 0) knuckle->AddForce(aim.normalized() * punchForce, engine::ForceMode2D::Impulse);
  if (Knuckle* k = hand.punchCon.get(); k && k->anim) k->anim->SetTrigger(punchAnim);
}

void MeleeCon::EnableKnuckles(bool b) {
  for (MeleeHand* hand : {&leftHand, &rightHand})
    if (Knuckle* k = hand->punchCon.get(); k && k->enabled() != b) k->setEnabled(b);
}

// Player::Dissect calls this when a dead fighter comes apart in a deathmatch that is still going
// on.
void MeleeCon::DisableHandsCols() {
  std::vector<engine::Collider2D*> colliders;
  for (MeleeHand* hand : {&leftHand, &rightHand}) {
    if (!hand->knuckle) continue;
    hand->knuckle->GetAttachedColliders(colliders);
    for (engine::Collider2D* c : colliders) c->setEnabled(false);
  }
}

}  // namespace Brawler
