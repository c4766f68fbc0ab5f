#pragma once
// The gun holder of every fighter: the aim vector (the player's aim stick with aim assist, or what a
// bot's brain writes), the held gun (a two-handed gun on a distance joint from the chest with both
// hands on it, a one-handed gun on a spring joint that the aim pushes around, with one hand on it),
// the gun turned along the aim, the hands mirrored to the side the fighter aims or faces, the fist
// mode switched on when the trigger is pulled without a gun, and dropping the gun or having it
// knocked loose. Online the fighter's owner reads the aim and decides hand flips and fist mode (the
// remote calls "SetFlippedGunHands", "SetNormalGunHands", "SetMelee" and "StopMelee" to all); the
// aim reaches the other device in the fighter's streamed state. The gun itself (weapons/) is reached
// through IHeldGun.
#include <functional>
#include <vector>

#include "fighters/InputManager.h"
#include "foundation/SpecialType.h"
#include "platform/core/Component.h"
#include "platform/core/KeptSearch.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace Brawler {

class MeleeCon;
namespace Managers {
class InputManager;
}
namespace HealthSystem {
class Health;
}
namespace Targets {
class Target;
}
namespace Person {
class Player;
}

class IHeldGun;

class GunPosition : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  enum class CharacterType : int { Player = 0, Bot = 1 };
  /// Aim beyond this much to one side mirrors the hands.
  static constexpr float kFlipAim = 0.3f;

  /// The tag of a gun held with both hands.
  static constexpr const char* kTwoHandTag = "twoHandGun";
  /// The push a dropped gun gets forward.
  static constexpr float kDropImpulse = 10.0f;
  /// A free gun's gravity scale.
  static constexpr float kFreeGunGravity = 3.0f;

  /// Where the right and the left hand hold a two-handed gun, in the gun's space.
  engine::Vector2 rightConnectedAnchor{0.15f, 0}, leftConnectedAnchor{-0.1f, 0};
  /// The chest anchor of a two-handed gun's distance joint.
  engine::Vector2 gunDefaultPosition{0.3f, 0};
  engine::Ref<engine::DistanceJoint2D> dJoint;
  /// The chest anchor of a one-handed gun's spring joint.
  engine::Vector2 oneHandDefaultPos{0.35f, 0.1f};
  /// The upper part of the gun arm, weightless while a one-handed gun is held.
  engine::Ref<engine::Rigidbody2D> shootingArm;
  /// How far the aim pushes a one-handed gun's anchor, per axis.
  engine::Vector2 joystickMod{0.45f, 0.35f};
  engine::Ref<engine::SpringJoint2D> oneHandGunSJ;
  CharacterType type = CharacterType::Player;
  engine::Ref<Managers::InputManager> inputManager;
  engine::Ref<engine::Rigidbody2D> chest;
  float defaultArmGravity = 3;
  /// The joints on the hands that grip the gun.
  engine::Ref<engine::DistanceJoint2D> leftArm, rightArm;
  /// The held gun, none without a gun.
  engine::Ref<engine::Rigidbody2D> gunRB;
  engine::Ref<Person::Player> player;
  /// The hands are in their mirrored (facing left) pose.
  bool flip = false;
  bool twoHands = false;
  bool hasGun = false;
  /// The aim vector.
  engine::Vector2 joystick;
  engine::Ref<Targets::Target> user;
  /// The arms are in fist mode.
  bool melee = false;
  engine::Ref<MeleeCon> meleeCon;
  bool enableMelee = true;
  engine::Ref<engine::NetworkView> networkView;
  /// The target chosen by aim assist.
  engine::Ref<Targets::Target> aimTarget;
  /// The held gun's controller.
  engine::Ref<IHeldGun> gunCon;
  /// Counts a gun taken by the local player (the statistic); start-up fills it in.
  static inline std::function<void()> onLocalGunTaken;
  /// Counts a gun knocked out of the hands of a fighter that is not the local player's.
  static inline std::function<void()> onWeaponKnockedOut;
  /// Plays the sound of taking a gun; start-up or the weapons fill it in.
  static inline std::function<void()> onGunTakenSound;

  template <class V>
  void Fields(V& v) {
    v("characterType", type);
    v("inputManager", inputManager);
    v("chest", chest);
    v("defaultArmGravity", defaultArmGravity);
    v("enableMelee", enableMelee);
    v("rightConnectedAnchor", rightConnectedAnchor);
    v("leftConnectedAnchor", leftConnectedAnchor);
    v("gunDefaultPosition", gunDefaultPosition);
    v("oneHandDefaultPos", oneHandDefaultPos);
    v("shootingArm", shootingArm);
    v("joystickMod", joystickMod);
    v("leftArm", leftArm);
    v("rightArm", rightArm);
    v("specialType", specialType);
    v("harleyHammer", harleyHammer);
  }

  /// The hero's special (its SpecialsCon sets it); Harley Quinn drops her hammer on a head below.
  SpecialType specialType = SpecialType::none;
  engine::Ref<engine::GameObject> harleyHammer;
  bool harleyCanHit = true;
  /// Where the last hammer blow aims.
  engine::Vector2 harleyTarget{0, 0};

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Harley Quinn's look below her, each physics step on the owner's device.
  void FixedUpdate() override;
  /// The hammer blow at `point` (offline, and the handler of "HarleyHit").
  void HarleyHit(engine::Vector2 point);
  /// Harley Quinn's hammer is out: she takes no gun meanwhile.
  bool HammerOut() const {
    return specialType == SpecialType::HarleyQueen && harleyHammer && harleyHammer->activeSelf();
  }
  /// "SetMelee" (the owner's or the master's) and "DropGunOnPunch" (the master's).
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  /// The aim as it came in the owner's streamed state (at most one long).
  void ReadAim(engine::Vector2 aim);

  /// The fire control: a bot's aim off centre, the player's aim stick moved or pressed.
  bool FirePressed() const;
  /// The held gun is between shots (the aim stick shows its reload look).
  bool IsReloading() const;
  HealthSystem::Health* GetHealth() const;
  /// A bot's brain writes the aim vector.
  void BotJoystick(engine::Vector2 normalizedDirection) { joystick = normalizedDirection; }
  /// Takes a gun: drops the held one, attaches this one with one or both hands.
  void GetGun(engine::Rigidbody2D* gun);
  /// The remote-call form: the gun by its view id (a bad id is ignored with a log line).
  void GetGunById(int viewId);
  /// Lets go of the held gun with a push forward and puts the arms in their state without a gun.
  void DropGun();
  /// A punch knocks the held gun loose.
  void DropGunOnPunch(bool release);
  void SetFlippedGunHands();
  void SetNormalGunHands();
  /// Fist mode for the current hand side.
  void SetMelee();
  /// The nearest living target other than `user` among `targets` (kept on frames that are not a
  /// multiple of 3 while it lives).
  static Targets::Target* AimTarget(engine::Ref<Targets::Target>& aimTarget, const Targets::Target* user,
                                    const std::vector<Targets::Target*>& targets);
  /// The kept target when AimTarget keeps it this frame (it lives, and the frame is not a multiple
  /// of 3), else null (a dead one is forgotten): a caller then needs no list of targets.
  static Targets::Target* KeptAim(engine::Ref<Targets::Target>& aimTarget);
  /// The held gun's object, or null.
  engine::GameObject* HeldGun() const { return gunRB ? gunRB->gameObject() : nullptr; }

 private:
  bool IsAlive() const;
  bool GameStarted() const;
  void FistCheck();
  void HandFlip();
  void AimAssist();
  void OneHandControl();
  void TurnGun();
  void TwoHandSetUp(engine::Rigidbody2D& gun);
  void OneHandSetUp(engine::Rigidbody2D& gun);
  void MirrorTwoHandGun();
  void SetHandAnchors();
  /// The aim assist's targets in a scene without a match, searched again only when they change.
  engine::KeptSearch<Targets::Target> sceneTargets_;
  void AfterGunState();
  bool FacingLeft() const;
  void SetArmGravity(float scale);
};

}  // namespace Brawler
