#pragma once
// The fists: in fist mode the two arms hold a guard through their joint limits and motors, and while
// the fire control is held they throw alternating left and right punches as impulses on the knuckle
// bodies, along the aim. Online the fighter's owner throws the punches; the master client decides
// what they hit (see Knuckle).
#include "fighters/Knuckle.h"
#include "platform/core/Component.h"
#include "platform/core/KeptSearch.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

class GunPosition;
class Knuckle;
namespace HealthSystem {
class Health;
}
namespace Person {
class Player;
}

/// One arm.
class MeleeHand {
 public:
  engine::Ref<engine::HingeJoint2D> shoulder;
  engine::Ref<engine::HingeJoint2D> elbow;
  engine::Ref<engine::Rigidbody2D> knuckle;
  engine::Ref<Knuckle> punchCon;

  void SetNormalPosition(float elbowNormalMin, float elbowNormalMax, float shoulderNormalMin, float shoulderNormalMax);
  void SetFlippedPosition(float elbowFlipMin, float elbowFlipMax, float shoulderFlipMin, float shoulderFlipMax);
  /// Motor speed and maximum torque, motor on.
  static void SetMotor(engine::HingeJoint2D* joint2D, float speed, float force);
  static void EnableMotor(engine::HingeJoint2D* joint2D, bool b);
  /// Limits set and switched on.
  static void SetLimits(engine::HingeJoint2D* joint2D, float min, float max);
  static void EnableLimit(engine::HingeJoint2D* joint2D, bool b);
};

class MeleeCon : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  /// The elbow's object turns to this many degrees (facing right) when fist mode starts.
  static constexpr float kGuardElbowRotation = 136.3972f;

  engine::Ref<GunPosition> gp;
  MeleeHand leftHand;
  MeleeHand rightHand;
  float shoulderNormalMin = -150, shoulderNormalMax = -30;
  float shoulderFlipMin = 150, shoulderFlipMax = 30;
  float elbowNormalMin = -130, elbowNormalMax = 0;
  float elbowFlipMin = 130, elbowFlipMax = 0;
  float elbowMotorForce = -700;
  float elbowMotorTorque = 100;
  float shoulderMotorForce = 400;
  float shoulderMotorTorque = 100;
  float punchForce = 40;
  float cooldown = 0.5f;
  float leftRightDelta = 0.25f;
  float punchTime = 0;
  bool leftPunched = false;
  /// A circle trigger switched on and off by the aim.
  engine::Ref<engine::Collider2D> trigger;
  bool isBot = false;
  int punchAnim = engine::Animator::StringToHash("PunchAnim");

  template <class V>
  void Fields(V& v) {
    v("leftShoulder", leftHand.shoulder);
    v("leftElbow", leftHand.elbow);
    v("leftKnuckle", leftHand.knuckle);
    v("leftPunchCon", leftHand.punchCon);
    v("rightShoulder", rightHand.shoulder);
    v("rightElbow", rightHand.elbow);
    v("rightKnuckle", rightHand.knuckle);
    v("rightPunchCon", rightHand.punchCon);
    v("shoulderNormalMin", shoulderNormalMin);
    v("shoulderNormalMax", shoulderNormalMax);
    v("shoulderFlipMin", shoulderFlipMin);
    v("shoulderFlipMax", shoulderFlipMax);
    v("elbowNormalMin", elbowNormalMin);
    v("elbowNormalMax", elbowNormalMax);
    v("elbowFlipMin", elbowFlipMin);
    v("elbowFlipMax", elbowFlipMax);
    v("elbowMotorForce", elbowMotorForce);
    v("elbowMotorTorque", elbowMotorTorque);
    v("shoulderMotorForce", shoulderMotorForce);
    v("shoulderMotorTorque", shoulderMotorTorque);
    v("punchForce", punchForce);
    v("cooldown", cooldown);
    v("leftRightDelta", leftRightDelta);
    v("trigger", trigger);
    v("isBot", isBot);
  }

  void Start() override;
  void Update() override;
  /// "StopMelee", from the fighter's owner or the master client.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  void SetNormalJoints();
  void SetFlippedJoints();
  void StopMelee();
  void Punches();
  void LeftPunch();
  void RightPunch();
  void Punch(MeleeHand& hand);
  void EnableKnuckles(bool b);
  void DisableHandsCols();

 private:
  void SetTrigger();
  engine::NetworkView* View() const { return view_.Get(gameObject()); }
  bool RoundStarted() const;

  // The fighter's own parts that each frame asks for.
  engine::KeptComponent<HealthSystem::Health> health_;
  mutable engine::KeptComponent<Person::Player> body_;
  mutable engine::KeptComponent<engine::NetworkView> view_;
};

}  // namespace Brawler
