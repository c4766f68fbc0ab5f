#pragma once
// The fighter a person controls: a stick figure of rigid bodies on hinge joints, kept upright by
// forces on its chest (a height-keeping pull above the ground and an upright force pair), walking by
// pushing its legs, with jumps and a double jump, facing, a brake, velocity limits, a limp fall,
// trampolines, portal traps and the jet and anti-gravity boosts. Damage, death and dismemberment
// come from Health.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fighters/FighterProperties.h"
#include "fighters/Health.h"
#include "fighters/IAnimation.h"
#include "fighters/IBalance.h"
#include "fighters/IMove.h"
#include "fighters/InputManager.h"
#include "fighters/Itrampoline.h"
#include "fighters/LegsAnimation.h"
#include "platform/core/LayerNames.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Physics2D.h"

namespace engine {
class Collider2D;
class BoxCollider2D;
}  // namespace engine

namespace Brawler {
class BodyStateStream;
class ChildCollision;
class GunPosition;
}  // namespace Brawler

namespace Brawler::Person {

class Player : public HealthSystem::Health,
               public Interfaces::IAnimation,
               public Interfaces::IBalance,
               public Interfaces::IMove,
               public Interfaces::Itrampoline,
               public engine::NetworkObservable {
 public:
  /// The seconds of a jump's timer, and from when a second jump is allowed.
  static constexpr float kJumpTimerLength = 0.25f;
  static constexpr float kDoubleJumpAfter = 0.1f;
  /// Vertical speed above which the velocity limit pulls it down.
  static constexpr float kMaxRiseSpeed = 28.0f;
  /// A dead fighter below this height is switched off.
  static constexpr float kFallOutHeight = -50.0f;

  /// The local person's fighter.
  static inline engine::GameObject* LocalPlayerInstance = nullptr;

  Helpers::LegsAnimation legs;
  IAnimationProperties iAnimation;
  IBalanceProperties iBalance;
  IMoveProperties iMove;
  engine::Ref<Managers::InputManager> inputManager;
  engine::Ref<GunPosition> gunPos;
  engine::Ref<engine::Transform> chestT;
  engine::Coroutine jumpCo;
  std::vector<ChildCollision*> childCol;
  bool touchGround = false;
  bool jumping = false;
  bool doubleJumping = false;
  float groundHeight = 0, diff = 0, dist = 0, pullM = 0;
  engine::RaycastHit2D groundHit;
  /// Facing left when true.
  bool flip = false;
  bool leftPressed = false, rightPressed = false, jumpPressed = false;
  /// The input of the current physics step, taken once from the input manager.
  Managers::FighterInput stepInput;
  float jumpTimer = 0;
  bool canTramp = true;
  bool touchSide = false;
  std::vector<engine::HingeJoint2D*> joints;
  bool isTeleporting = false;
  bool isGravityBoost = false, isDjetBoost = false;
  engine::Vector2 startScale{1, 1};
  bool enableStop = true;
  float stopTimer = 0;
  /// The round's countdown has ended (a scene without a countdown starts its fighters with it set).
  bool IsGameStart = false;
  /// The layer every part takes when the fighter wakes; -1 keeps the template's layers.
  engine::LayerIndex bodyLayer = -1;
  /// The local person's fighter in a scene without a match start: it becomes LocalPlayerInstance.
  bool isLocalPlayer = false;
  std::map<std::string, float> gravityHash;
  /// The streamed states of every body below the fighter, in tree order; with the gun holder's aim
  /// they make the state that the fighter's networked view streams.
  std::vector<engine::Ref<BodyStateStream>> bodyStreams;
  /// The view streams the fighter's state (until the fighter dies).
  bool streamState = true;

  template <class V>
  void Fields(V& v) {
    Health::Fields(v);
    v("IsGameStart", IsGameStart);
    v("bodyLayer", bodyLayer);
    v("isLocalPlayer", isLocalPlayer);
    v("flip", flip);
    v("inputManager", inputManager);
    v("gunPos", gunPos);
    // Legs.
    v("rightLegBody", legs.rightLeg.rb);
    v("rightKnee", legs.rightLeg.knee);
    v("rightLegStartTime", legs.rightLeg.startTime);
    v("leftLegBody", legs.leftLeg.rb);
    v("leftKnee", legs.leftLeg.knee);
    v("leftLegStartTime", legs.leftLeg.startTime);
    v("forceCurve", legs.forceCurve);
    v("legForce", legs.force);
    v("timeMod", legs.timeMod);
    // Facing.
    v("spritesToFlip", iAnimation.spritesToFlip);
    v("transformToFlip", iAnimation.transformToFlip);
    v("springManager", iAnimation.springManager);
    v("elbowJoints", iAnimation.elbowJoints);
    v("kneeJoints", iAnimation.kneeJoints);
    v("elbowNormalMin", iAnimation.elbowNormalMin);
    v("elbownNormalMax", iAnimation.elbownNormalMax);
    v("elbowFlipMin", iAnimation.elbowFlipMin);
    v("elbowFlipMax", iAnimation.elbowFlipMax);
    v("kneeNormalMin", iAnimation.kneeNormalMin);
    v("kneeNormalMax", iAnimation.kneeNormalMax);
    v("kneeFlipMin", iAnimation.kneeFlipMin);
    v("kneeFlipMax", iAnimation.kneeFlipMax);
    // Balance.
    v("chestRb", iBalance.chestRb);
    v("desiredHeight", iBalance.desiredHeight);
    v("pullUpForce", iBalance.pullUpForce);
    v("leadTime", iBalance.leadTime);
    v("maintainHeight", iBalance.maintainHeight);
    v("checkGround", iBalance.checkGround);
    v("keepUpRight", iBalance.keepUpRight);
    v("uprightForce", iBalance.uprightForce);
    v("uprightOffset", iBalance.uprightOffset);
    v("additionalUpwardForce", iBalance.additionalUpwardForce);
    v("dampenAngularForce", iBalance.dampenAngularForce);
    v("midAirUpRightForce", iBalance.midAirUpRightForce);
    v("downUpRightForce", iBalance.downUpRightForce);
    v("standUpRightForce", iBalance.standUpRightForce);
    v("midAirSpringFreq", iBalance.midAirSpringFreq);
    v("downSpringFreq", iBalance.downSpringFreq);
    // Movement.
    v("legsSJ", iMove.legsSJ);
    v("stopVel", iMove.stopVel);
    v("horSpeed", iMove.horSpeed);
    v("maxVelX", iMove.maxVelX);
    v("jumpForce", iMove.jumpForce);
    v("sideJumpVel", iMove.sideJumpVel);
  }

  // --- Lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnValidate() override;

  // --- Online ---
  /// This device decides the fighter's input and moves: offline, or its networked view is ours.
  bool IsOurs() const;
  /// The owner's facing and elbow limits ("MoveToTheLeft", "MoveToTheRight", "UseLimits") and
  /// the master client's hits ("TakeDamageNetwork").
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  /// Every body's state and the gun holder's aim: written by the owner, followed elsewhere.
  void OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) override;
  /// The view stops streaming and the bodies are the fighter's own again (at death).
  void StopStreaming();

  // --- Damage (Health) ---
  void TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) override;
  void TakeDamageNetwork(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal, float deathForce,
                         int bodyRBid) override;
  void Death(engine::Vector2 point, engine::Vector2 normal, float deathForce);
  /// Dismemberment: breaks joints by the last damage, and the leg springs.
  void Dissect();

  // --- IAnimation ---
  void InitializeAnimation() override;
  void MoveToTheLeft() override;
  void MoveToTheRight() override;
  void LimitsSwitcher() override;
  void MoveLegs() override;
  void FlipLegs() override;
  void ChangeJointLimit(const std::vector<engine::HingeJoint2D*>& array, float min, float max) override;
  void UseLimits(bool b);

  // --- IBalance ---
  void GetHeight() override;
  void KeepUpRight() override;
  void MidAirBalance() override;
  void MidAirRotationControl() override;
  void CharacterGetUp() override;
  void CharacterStop() override;
  void CharacterStopTimer();

  // --- IMove ---
  void SideMovement() override;
  void Jump(engine::Vector2 direction) override;
  engine::Routine JumpTimer(engine::Vector2 direction) override;
  bool CanJump() const;
  bool CanDoubleJump() const;

  // --- Itrampoline ---
  bool CanTramp() const override { return canTramp; }
  void SetTrampoline() override;
  bool Alive() const override { return alive; }
  engine::Rigidbody2D* ChestRB() const override { return iBalance.chestRb.get(); }

  // --- Called by others ---
  /// After a punch knock-back the brake stays off for a while.
  void AfterPunch();
  float HealthAmount() const { return health; }
  void OnStartGame() { IsGameStart = true; }
  engine::Routine DoodleJump(engine::BoxCollider2D* teleportCollider, engine::Vector2 destinationPoint,
                             float forceAmount, engine::Vector2 vectorDirection, int suckSteps);
  void GravityPack();
  void GravityPackEnd();
  /// Each physics step of a jet flight, and at its end (a bot adds its own).
  virtual void DjetPack();
  virtual void DjetPackEnd();

  /// The chest's tilt from upright, in degrees (0 upright, up to 180).
  float TiltFromUpright() const;
  /// The parts below the fighter, in tree order.
  std::vector<engine::Rigidbody2D*> Bodies() const;
  void InputHandler();
  void WalkAnimationHandler();
  void SideCheck();
  /// A sensor on walkable ground lets the fighter get up (`touchGround`); it ends a jump only when
  /// what it touches reaches below the part: a head or fist pressed against a platform's underside
  /// is no footing, and a fighter jumping under a low platform keeps his jump used.
  void CheckForPlatform();
  /// The sensor touches a walkable collider that reaches below the part's centre.
  static bool Footing(const ChildCollision& sensor);
  void ClampVelocity();
  void FlipTransforms();
  /// The box, the level's with a margin, a streamed state's bodies must lie in to be taken;
  /// a state with a body outside it is dropped and the fighter stays at its last good one.
  void SetStreamBounds(const engine::Bounds& bounds) { streamBounds_ = bounds; }

 private:
  void ApplyFacing();
  /// Turns left or right: at once offline, by a remote call to all online.
  void Turn(bool left);
  void SendUseLimits(bool b);
  /// Every part of the fighter goes on `layer`: a body layer, which the physics settings keep from
  /// colliding with itself.
  void SetBodyLayer(int layer);
  bool StateFits(const engine::NetValues& values) const;
  int droppedStates_ = 0;
  std::optional<engine::Bounds> streamBounds_;
  engine::Routine TrampolineTimer();
  void SetSpringFrequency(float frequency);
};

}  // namespace Brawler::Person
