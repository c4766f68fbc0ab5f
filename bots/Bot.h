#pragma once
// The computer-controlled fighter: the player's jointed body, moved by following grid paths and made
// to fire or punch by its brain, which writes the gun holder's aim vector as a player's aim stick
// does. Bots play offline only. The body is the player's with the differences a bot needs: no input,
// the path following's sideways force and jump rule, a brake that always takes its step off, an exact
// horizontal speed limit, a shorter jump timer counted in physics steps and no double jump.
#include <memory>
#include <random>
#include <vector>

#include "bots/APath.h"
#include "fighters/Player.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace Brawler::ArtificialIntelligence {

namespace Path {
class Grid;
}
namespace Commands {
class MainCommander;
}
class TargetingSystem;
class FieldOfView;
class RaycastObjects;
class IBotGun;

class Bot : public Person::Player {
 public:
  /// Seconds of a jump's timer, counted in physics steps.
  static constexpr float kJumpTimerLength = 0.2f;
  /// Turn distance of followed paths.
  static constexpr float kTurnDistance = 2.0f;

  struct BotDebug {
    bool showPathGizmos = false;
    bool showDebugMessages = false;
  };

  /// The path's upward slope from which the bot jumps.
  float y_directionCheck = 0.5f;
  /// The last movement went right.
  bool isPositiveMovement = false;
  /// A path is being walked; the path following clears it at the path's end.
  bool isWalking = false;
  engine::Ref<TargetingSystem> targeting;
  engine::Ref<Commands::MainCommander> commander;
  engine::Ref<FieldOfView> sight;
  engine::Ref<RaycastObjects> raycastObjects;
  int boostCounter = 0;
  /// Half-width of the random scatter of the aim, until the normal difficulty applies.
  float targetShootingOffset = 0;
  float minPathUpdateTime = 0.2f;
  float pathUpdateMoveThreshold = 0.5f;
  std::unique_ptr<Path::APath> path;
  engine::Ref<Path::Grid> grid;
  bool followingPath = false;
  /// The gun it holds (a gun's component).
  engine::Ref<engine::Component> botGun;
  engine::Vector2 startingScale{1, 1};
  BotDebug botDebug;
  engine::Coroutine FollowPathRoutine;
  engine::Event<> onPathFindFailureEvent;
  engine::Coroutine fireRoutine;
  engine::Coroutine meleeRoutine;

  template <class V>
  void Fields(V& v) {
    Player::Fields(v);
    v("y_directionCheck", y_directionCheck);
    v("targetShootingOffset", targetShootingOffset);
    v("showPathGizmos", botDebug.showPathGizmos);
    v("showDebugMessages", botDebug.showDebugMessages);
  }

  // --- Lifecycle ---
  void OnValidate() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // --- Damage ---
  void TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) override;

  // --- Facing (nothing once dead) ---
  void InitializeAnimation() override;
  void MoveToTheLeft() override;
  void MoveToTheRight() override;
  void MoveLegs() override;
  void FlipLegs() override;
  /// Sets the limits only; whether they are on is the limits switcher's business.
  void ChangeJointLimit(const std::vector<engine::HingeJoint2D*>& array, float min, float max) override;

  // --- Balance and movement ---
  void GetHeight() override;
  void MidAirBalance() override;
  void CharacterGetUp() override;
  void CharacterStop() override;
  /// A sensor on walkable ground (the bot may get up) ends a jump only when what it touches reaches
  /// below the part: a head or fist pressed against a platform's underside is no footing.
  void CheckForPlatform();
  void ClampHorizontalVelocity();
  void SetTrampoline() override;
  void Jump(engine::Vector2 direction) override;
  engine::Routine JumpTimer(engine::Vector2 direction) override;
  /// The path following's push: a sideways force on the chest and the jump rule.
  void MovementSide(engine::Vector2 direction, engine::Vector2 point);
  void WalkAnimationHandler(engine::Vector2 dir);
  void DjetPack() override;
  void DjetPackEnd() override;

  // --- Paths ---
  void FindPathToPoint(engine::Vector2 target);
  void OnPathFound(const std::vector<engine::Vector2>& waypoints, bool success);
  void FindPathFailure();
  engine::Routine FollowPath();
  void MoveToPoint(const std::vector<engine::Vector2>& waypoints, int index);
  /// Waypoints of the path being followed (0 without one).
  int PathLength() const { return path ? static_cast<int>(path->lookPoints.size()) : 0; }

  // --- Attacks ---
  void CommandFire(GunPosition* gunPosition);
  void CommandMelee(GunPosition* gunPosition);

  // --- Queries ---
  bool IsBotJumping() const { return jumping; }
  bool IsPathFollow() const { return followingPath; }
  bool IsBotHasGun() const;
  IBotGun* HeldGun() const;
  /// The brain lets the body act: a scripted bot, or the round has started.
  bool MayAct() const;

  // --- Pickup events ---
  void Gun(engine::Component* gun, Targets::Target* target);
  void Boost(engine::Component* boost, Targets::Target* target);
  void Shield(engine::Component* shield, Targets::Target* target);
  void FirstAidKit(engine::Component* kit, Targets::Target* target);

 private:
  engine::Routine FireAim();
  engine::Routine MeleeAim();
  engine::Routine BotTrampolineTimer();
  void SetAim(engine::Vector2 aim);
  bool TakenByThisBot(const Targets::Target* target) const;
  bool TakenByPlayer(const Targets::Target* target) const;
  bool subscribed_ = false;
  std::minstd_rand aimRandom_{2024u};
};

}  // namespace Brawler::ArtificialIntelligence
