#pragma once
// The gun holder of every fighter, as far as fists need it: the aim vector (the player's aim stick,
// or what a bot's brain writes), the fist mode switched on when the trigger is pulled without a gun,
// and the hands mirrored to the side the fighter aims or faces. Holding and firing guns build on it.
// Online the fighter's owner reads the aim and decides the fist mode (the remote calls "SetMelee"
// and "StopMelee" to all); the aim reaches the other device in the fighter's streamed state.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "fighters/InputManager.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody2D.h"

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

class GunPosition : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  enum class CharacterType : int { Player = 0, Bot = 1 };
  /// Aim beyond this much to one side mirrors the hands.
  static constexpr float kFlipAim = 0.3f;

  CharacterType type = CharacterType::Player;
  engine::Ref<Managers::InputManager> inputManager;
  engine::Ref<engine::Rigidbody2D> chest;
  float defaultArmGravity = 3;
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

  template <class V>
  void Fields(V& v) {
    v("characterType", type);
    v("inputManager", inputManager);
    v("chest", chest);
    v("defaultArmGravity", defaultArmGravity);
    v("enableMelee", enableMelee);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  /// "SetMelee" (the owner's or the master's) and "DropGunOnPunch" (the master's).
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  /// The aim as it came in the owner's streamed state (at most one long).
  void ReadAim(engine::Vector2 aim);

  /// The fire control: a bot's aim off centre, the player's aim stick moved or pressed.
  bool FirePressed() const;
  bool IsReloading() const { return false; }
  HealthSystem::Health* GetHealth() const;
  /// A bot's brain writes the aim vector.
  void BotJoystick(engine::Vector2 normalizedDirection) { joystick = normalizedDirection; }
  /// Lets go of the held gun (none yet) and puts the arms in their state without a gun.
  void DropGun();
  /// A punch knocks the held gun loose.
  void DropGunOnPunch(bool release);
  void SetFlippedGunHands();
  void SetNormalGunHands();
  /// Fist mode for the current hand side.
  void SetMelee();

 private:
  bool IsAlive() const;
  bool GameStarted() const;
  void FistCheck();
  void HandFlip();
};

}  // namespace Brawler
