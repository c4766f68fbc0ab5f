/*
 * Runs a bot's body on top of Player: balance, steering, jumps, damage, attacks and the reaction
 * to pickups. A path request comes back through OnPathFound, which starts the FollowPath
 * coroutine; step by step it steers toward the current waypoint and asks for a shot or a punch.
 * The attacks are coroutines too, and what they produce is a stick position handed to the gun
 * holder through SetAim. The handles jumpCo, fireRoutine and meleeRoutine serve as locks and are
 * emptied when their routine ends. The commander holds the combat target and the items being
 * sought, which the pickup handlers clear or give up.
 */
#include "bots/Bot.h"

#include <algorithm>
#include <cmath>

#include "bots/Commands.h"
#include "bots/EventManager.h"
#include "bots/FieldOfView.h"
#include "bots/Grid.h"
#include "bots/IBotGun.h"
#include "bots/MainCommander.h"
#include "bots/TargetingSystem.h"
#include "fighters/ChildCollision.h"
#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/Target.h"
#include "foundation/StaticSettings.h"
#include "match/Mark.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::ArtificialIntelligence {

using Events::EventManager;

// --- Lifecycle -------------------------------------------------------------------------------------

void Bot::OnValidate() {
  Player::OnValidate();
  // Looks up just the references that are still empty, so ones set beforehand are kept and
  // repeated calls, such as the one from Awake, replace nothing.
  if (!gunPos) gunPos = GetComponent<GunPosition>();
  if (!targeting) targeting = GetComponent<TargetingSystem>();
  if (!commander) commander = GetComponent<Commands::MainCommander>();
  if (!sight) sight = GetComponent<FieldOfView>();
  if (!raycastObjects) raycastObjects = GetComponent<RaycastObjects>();
}

void Bot::Awake() {
  Player::Awake();
  OnValidate();
  if (GunPosition* holder = gunPos.get()) {
    holder->type = GunPosition::CharacterType::Bot;
    holder->player = this;
  }
}

void Bot::Start() {
  bot = this;
  // The parts that can be hit: the bot's own body and those of its direct children.
  bodyRB.clear();
  if (auto* own = GetComponent<engine::Rigidbody2D>()) bodyRB.emplace_back(own);
  for (engine::Transform* child : transform()->children())
    if (auto* rb = child->gameObject()->GetComponent<engine::Rigidbody2D>()) bodyRB.emplace_back(rb);
  // Taken in world space, because Update compares it with lossyScale to undo a changed size.
  startingScale = startScale = transform()->lossyScale();
  startHealth = health;
  // A bot wears no head marker of its own (the player's template has one; a deathmatch gives the
  // bot a health mark in its place).
  if (auto* mark = GetComponentInChildren<Matches::Mark>(true)) mark->Hide();
  legs.InitializeLegs();
  InitializeAnimation();
  chestT = iBalance.chestRb ? iBalance.chestRb->transform() : transform();
  childCol = GetComponentsInChildren<ChildCollision>(true);
  joints = GetComponentsInChildren<engine::HingeJoint2D>(true);
  gravityHash.clear();
  // Keyed by object name: of two bodies that share a name, the later one's gravity scale is kept.
  for (engine::Rigidbody2D* rb : Bodies()) gravityHash[rb->gameObject()->name()] = rb->gravityScale();
  grid = engine::FindObjectOfType<Path::Grid>(true);
  EventManager::onTargetGetGunEvent.Add(this, &Bot::Gun);
  EventManager::onRaisedBoostEvent.Add(this, &Bot::Boost);
  EventManager::onRaisedShieldEvent.Add(this, &Bot::Shield);
  EventManager::onRaisedFirstAidEvent.Add(this, &Bot::FirstAidKit);
  subscribed_ = true;
}

void Bot::OnDestroy() {
  // The events hold handlers bound to this object, so they must be removed before it goes. The
  // flag skips this for a bot destroyed before its Start ran.
  if (subscribed_) {
    EventManager::onTargetGetGunEvent.RemoveAll(this);
    EventManager::onRaisedBoostEvent.RemoveAll(this);
    EventManager::onRaisedShieldEvent.RemoveAll(this);
    EventManager::onRaisedFirstAidEvent.RemoveAll(this);
    subscribed_ = false;
  }
  Player::OnDestroy();
}

void Bot::Update() {
  // Without a parent the local scale equals the world scale, so the starting size can be written
  // back directly. Under a parent the scale is left alone.
  if (!transform()->parent()) {
    const engine::Vector2 scale = transform()->lossyScale();
    if (scale.x != startingScale.x || scale.y != startingScale.y) transform()->setLocalScale(startingScale);
  }
  MidAirBalance();
  MidAirRotationControl();
  // A dead bot that has dropped below the limit is switched off; a living one is not affected
  // here.
  if (!alive && transform()->position().y < kFallOutHeight) gameObject()->SetActive(false);
}

void Bot::FixedUpdate() {
  // The order matters: CharacterGetUp reads touchGround before CheckForPlatform renews it, so a
  // landing found in this step raises the bot in the next. The clamp comes last and therefore also
  // bounds the speed left by the brake.
  GetHeight();
  KeepUpRight();
  CharacterStopTimer();
  CharacterStop();
  CharacterGetUp();
  CheckForPlatform();
  ClampHorizontalVelocity();
}

// --- Damage ----------------------------------------------------------------------------------------

void Bot::TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) {
  TakeDamageBase(damageTaken);
  if (!FoundationServices::IsThornsPlaying()) FoundationServices::Play(FighterSound::damageAudio);
  // A body that is already dead stops here as well, so further hits do not start Death again.
  if (health > 0 || !alive) return;
  // Without a contact, as when the damage comes with no collision, Death gets the default point
  // and normal.
  engine::Vector2 point, normal;
  if (col && col->contactCount() > 0) {
    point = col->contacts[0].point;
    normal = col->contacts[0].normal;
  }
  Death(point, normal, deathForce);
  // A bot always falls apart, the tutorial's too.
  if (!IsInvoking("Dissect")) Invoke("Dissect", 0.1f, [this] { Dissect(); });
}

// --- Facing ----------------------------------------------------------------------------------------

void Bot::InitializeAnimation() {
  if (!alive) return;
  flip = false;
  Player::InitializeAnimation();
}

void Bot::MoveToTheLeft() {
  // This override and the next three pass on to Player only while the bot lives, so a dead body is
  // not turned or walked through them.
  if (alive) Player::MoveToTheLeft();
}

void Bot::MoveToTheRight() {
  if (alive) Player::MoveToTheRight();
}

void Bot::MoveLegs() {
  if (alive) Player::MoveLegs();
}

void Bot::FlipLegs() {
  if (alive) Player::FlipLegs();
}

void Bot::ChangeJointLimit(const std::vector<engine::HingeJoint2D*>& array, float min, float max) {
  if (!alive) return;
  for (engine::HingeJoint2D* joint : array)
    if (joint) joint->setLimits({min, max});
}

void Bot::WalkAnimationHandler(engine::Vector2 dir) {
  if (!alive) return;
  // A direction with x exactly 0 counts as leftward.
  isPositiveMovement = dir.x > 0;
  isWalking = true;
  if (iBalance.isGroundHit) MoveLegs();
  // The first sprite's real flip state decides which way the bot faces; the flip field stands in
  // when the list is empty or its first entry is null. Mirrored means facing left, so a turn is
  // made only when facing and movement disagree.
  const bool mirrored = !iAnimation.spritesToFlip.empty() && iAnimation.spritesToFlip.front()
                            ? iAnimation.spritesToFlip.front()->flipX()
                            : flip;
  if (isPositiveMovement && mirrored)
    MoveToTheRight();
  else if (!isPositiveMovement && !mirrored)
    MoveToTheLeft();
  LimitsSwitcher();
}

// --- Balance and movement --------------------------------------------------------------------------

void Bot::GetHeight() {
  if (alive) Player::GetHeight();
}

void Bot::MidAirBalance() {
  // Copied before Player's balancing runs, so that a bot which has stopped holding its height is
  // not kept upright in the air either.
  iBalance.keepUpRight = iBalance.maintainHeight;
  Player::MidAirBalance();
}

void Bot::CharacterGetUp() {
  // Touching ground can switch height keeping on again, but this method does not switch it off.
  if (!iBalance.maintainHeight && touchGround) iBalance.maintainHeight = true;
}

void Bot::CharacterStop() {
  engine::Rigidbody2D* chest = ChestRB();
  if (!alive || !enableStop || !iBalance.isGroundHit || isWalking || !chest) return;
  engine::Vector2 v = chest->velocity();
  // Without this test a chest at rest would fall into the second case below and be set moving at
  // stopVel.
  if (v.x == 0) return;
  // The brake always takes its whole step: the speed may cross zero, it is never set to zero.
  v.x += v.x > 0 ? -iMove.stopVel : iMove.stopVel;
  chest->setVelocity(v);
}

void Bot::CheckForPlatform() {
  bool onGround = false, footing = false;
  for (const ChildCollision* sensor : childCol) {
    if (!sensor || !sensor->touchWalkable) continue;
    onGround = true;
    if (!footing && Footing(*sensor)) footing = true;
  }
  // With no sensors there is no evidence either way, and touchGround keeps its value.
  if (!childCol.empty()) touchGround = onGround;
  // Touching something walkable is not enough to end a jump: one of the touching sensors must also
  // pass Footing.
  if (footing) jumping = false;
}

void Bot::ClampHorizontalVelocity() {
  engine::Rigidbody2D* chest = ChestRB();
  if (!chest) return;
  engine::Vector2 v = chest->velocity();
  // With maxVelX at 8, a speed of -11 becomes -8 and 5 stays. maxVelX must not be negative, since
  // std::clamp needs its lower bound at or below the upper one. Vertical speed is untouched.
  const float clamped = std::clamp(v.x, -iMove.maxVelX, iMove.maxVelX);
  if (clamped != v.x) {
    v.x = clamped;
    chest->setVelocity(v);
  }
}

void Bot::Jump(engine::Vector2 direction) {
  // A jump still being timed blocks a new one, along with its sound.
  if (jumpCo.IsRunning()) return;
  FoundationServices::Play(FighterSound::jumpAudio);
  jumpCo = StartCoroutine(JumpTimer(direction));
}

engine::Routine Bot::JumpTimer(engine::Vector2 direction) {
  // The velocity is replaced, not added to, so a falling bot jumps as high as a standing one.
  if (engine::Rigidbody2D* chest = ChestRB()) chest->setVelocity({direction.x * iMove.horSpeed, iMove.jumpForce});
  float counted = 0;
  while (counted < kJumpTimerLength) {
    // Set again on each step, because CheckForPlatform would clear it while the feet are still on
    // the ground during take-off. After the timer it stays set until something such as a footing
    // clears it.
    jumping = true;
    counted += engine::Time::fixedDeltaTime();
    co_await engine::NextFixedStep();
  }
  jumpCo = {};
}

void Bot::MovementSide(engine::Vector2 direction, engine::Vector2 /*point*/) {
  engine::Vector2 dir = direction;
  // Without a boost the push is purely horizontal: direction (0.6, 0.8) with horSpeed 40 gives a
  // force of (24, 0). The upward part still counts below, where 0.8 against a y_directionCheck of
  // 0.7 asks for a jump.
  if (!isDjetBoost && !isGravityBoost) dir = {direction.x, 0};
  if (engine::Rigidbody2D* chest = ChestRB()) chest->AddForce(dir * iMove.horSpeed);
  WalkAnimationHandler(dir);
  // The obstacle ahead decides only a jump the bot may take and has no other reason for: its ray is
  // cast only then.
  const bool mayJump = !isDjetBoost && !jumping;
  const bool climbs = direction.y >= y_directionCheck;
  bool obstacleAhead = false;
  if (mayJump && !climbs)
    if (const RaycastObjects* sense = raycastObjects.get()) sense->Check(obstacleAhead, dir.x);
  if (mayJump && (climbs || obstacleAhead)) Jump(direction);
}

void Bot::SetTrampoline() {
  // Marks the bot as jumping, which keeps MovementSide from adding a jump of its own to the
  // bounce.
  jumping = true;
  StartCoroutine(BotTrampolineTimer());
}

engine::Routine Bot::BotTrampolineTimer() {
  canTramp = false;
  float t = 0;
  const float cooldown = FoundationServices::Settings().trampolineCooldown;
  while (t < cooldown) {
    // Counted in frame time, unlike the jump timer, which counts fixed steps.
    t += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  canTramp = true;
  jumping = false;
}

void Bot::DjetPack() {
  if (!alive) return;
  Player::DjetPack();
}

void Bot::DjetPackEnd() {
  // Runs for a dead bot too, unlike DjetPack, so a boost can still be ended after death.
  Player::DjetPackEnd();
  jumping = false;
}

// --- Paths -----------------------------------------------------------------------------------------

void Bot::FindPathToPoint(engine::Vector2 target) {
  if (!alive) return;
  // The answer comes a frame later: the bot may be gone by then.
  engine::Ref<Bot> self = this;
  Commands::PathFindCommand(
      this, target,
      [self](const std::vector<engine::Vector2>& waypoints, bool success) {
        if (Bot* b = self.get()) b->OnPathFound(waypoints, success);
      },
      [self] {
        if (Bot* b = self.get()) b->FindPathFailure();
      });
}

void Bot::OnPathFound(const std::vector<engine::Vector2>& waypoints, bool success) {
  if (!success) {
    FindPathFailure();
    return;
  }
  path = std::make_unique<Path::APath>(waypoints, transform()->position(), kTurnDistance);
  // The old routine's pathIndex belongs to the old path and could lie beyond the end of a shorter
  // new one, so it is stopped and a new routine begins at 0.
  if (FollowPathRoutine.IsRunning()) StopCoroutine(FollowPathRoutine);
  if (gameObject()->activeInHierarchy()) FollowPathRoutine = StartCoroutine(FollowPath());
}

void Bot::FindPathFailure() {
  if (botDebug.showDebugMessages) engine::Log::Error("Path not found!");
  // Raised whether or not the message is logged, and reached both from the failure callback and
  // from an answer without success.
  onPathFindFailureEvent.Invoke();
}

engine::Routine Bot::FollowPath() {
  followingPath = true;
  int pathIndex = 0;
  // The path is looked at afresh after each wait. An empty one ends the loop before index 0 is
  // used.
  while (followingPath && alive && path && !path->lookPoints.empty()) {
    const engine::Vector2 position = transform()->position();
    // At most one boundary is passed per fixed step. With three waypoints finishLineIndex is 2:
    // crossing boundaries 0 and 1 moves the index to 2, and crossing boundary 2 ends the walk.
    if (path->turnBoundaries[static_cast<size_t>(pathIndex)].HasCrossedLine(position)) {
      if (pathIndex == path->finishLineIndex || !alive) {
        followingPath = false;
        // Lets CharacterStop brake the bot, which it does not do while isWalking is set.
        isWalking = false;
        break;
      }
      ++pathIndex;
    }
    MoveToPoint(path->lookPoints, pathIndex);
    // Asked on each step, so a gun gained or lost on the way changes the attack at once.
    if (IsBotHasGun())
      CommandFire(gunPos.get());
    else
      CommandMelee(gunPos.get());
    co_await engine::NextFixedStep();
  }
}

void Bot::MoveToPoint(const std::vector<engine::Vector2>& waypoints, int index) {
  if (!alive || !MayAct() || index < 0 || index >= static_cast<int>(waypoints.size())) return;
  const engine::Vector2 waypoint = waypoints[static_cast<size_t>(index)];
  const engine::Vector2 to = waypoint - transform()->position();
  // A bot exactly on the waypoint has no direction to normalize and gets zero.
  MovementSide(to.sqrMagnitude() > 0 ? to.normalized() : engine::Vector2{}, waypoint);
}

// --- Attacks ---------------------------------------------------------------------------------------

bool Bot::MayAct() const {
  const Commands::MainCommander* brain = commander.get();
  // Either custom setup lets the bot act before the game has started.
  if (brain && (brain->useCustomSetup || brain->useCustomSecondSetup)) return true;
  return StaticSettings::IsGameStarted;
}

bool Bot::IsBotHasGun() const { return gunPos && gunPos->hasGun; }

// hasGun is asked first because Gun stores botGun and nothing here empties it. The result is also
// null when the component is no IBotGun.
IBotGun* Bot::HeldGun() const { return IsBotHasGun() ? dynamic_cast<IBotGun*>(botGun.get()) : nullptr; }

void Bot::SetAim(engine::Vector2 aim) {
  if (GunPosition* holder = gunPos.get()) holder->BotJoystick(aim);
}

void Bot::CommandFire(GunPosition* /*gunPosition*/) {
  if (!alive || !MayAct() || !commander) return;
  // While a shot is being aimed with the stick at rest, neither answer of the command would change
  // anything (the aim starts no second time, and the stick is at rest already): its line-of-sight
  // ray is left out. Only a stick at exactly +0 counts, the value a released aim leaves.
  const GunPosition* holder = gunPos.get();
  // The sign bits are tested because -0 == 0 is true in floating point. A missing holder counts as
  // a stick at rest.
  const bool stickAtRest = !holder || (holder->joystick.x == 0 && holder->joystick.y == 0 &&
                                       !std::signbit(holder->joystick.x) && !std::signbit(holder->joystick.y));
  if (fireRoutine.IsRunning() && stickAtRest) return;
  Commands::FireCommand(
      this, commander->targetForCombat.get(),
      [this](Targets::Target*, GunPosition*) {
        // The command can succeed again while a shot is being aimed; the running routine must not
        // be doubled.
        if (!fireRoutine.IsRunning()) fireRoutine = StartCoroutine(FireAim());
      },
      [this] { SetAim({}); });
}

void Bot::CommandMelee(GunPosition* /*gunPosition*/) {
  if (!alive || !MayAct() || !commander || !commander->assetManager.asset.canAttackMelee) return;
  Commands::MeleeCommand(
      this, commander->targetForCombat.get(),
      [this](Targets::Target*, GunPosition*) {
        if (!meleeRoutine.IsRunning()) meleeRoutine = StartCoroutine(MeleeAim());
      },
      [this] { SetAim({}); });
}

engine::Routine Bot::FireAim() {
  const IBotGun* gun = HeldGun();
  const float fireRate = gun ? gun->FireRate() : 0.0f;
  const float aimRate = commander ? commander->assetManager.asset.aimRateInSeconds : 0.0f;
  // The longer of the two delays wins: a fire rate of 0.5 gives 0.5 with an aim rate of 0 or 0.3,
  // and 0.8 with an aim rate of 0.8.
  const float wait = (aimRate == 0 || aimRate < fireRate) ? fireRate : aimRate;
  if (wait > 0) co_await engine::Seconds(wait);
  // The bot may have died during the wait. The handle is emptied on this way out too, as it is
  // what CommandFire checks.
  if (!alive) {
    fireRoutine = {};
    co_return;
  }
  if (commander && commander->MoreThenTenGames())
    targetShootingOffset = commander->assetManager.asset.targetShootingOffset;
  // A negative offset would turn the range around, which the distribution does not allow. An
  // offset of 0.1 moves a direction of (1, 0) to an x of about 0.9 to 1.1 and a y of -0.1 to 0.1.
  const float o = std::max(0.0f, targetShootingOffset);
  std::uniform_real_distribution<float> scatter(-o, o);
  engine::Transform* target =
      commander && commander->targetForCombat ? commander->targetForCombat->transform() : nullptr;
  const engine::Vector2 direction = sight ? sight->NormalizedDirection(target) : engine::Vector2{};
  SetAim(direction + engine::Vector2{scatter(aimRandom_), scatter(aimRandom_)});
  // Holds the stick out for a fixed step before it may be released.
  co_await engine::NextFixedStep();
  // Asked anew, since the gun may have been dropped or swapped during the waits.
  IBotGun* held = HeldGun();
  const WeaponType kind = held ? held->GetWeaponType() : WeaponType::None;
  if (kind == WeaponType::LaserGun) {
    // The laser's aim is held until the gun can shoot; losing the gun ends the wait as well, or
    // the routine would hang.
    co_await engine::Until([this] {
      const IBotGun* g = HeldGun();
      return !g || g->CanShoot();
    });
    SetAim({});
  } else if (kind != WeaponType::MachineGun) {
    // A machine gun is left out, so its stick stays pushed. CommandFire then no longer takes its
    // early return, and the command's refusal brings the stick back to rest.
    SetAim({});
  }
  fireRoutine = {};
}

engine::Routine Bot::MeleeAim() {
  const float rate = commander ? commander->assetManager.asset.meleePunchRate : 0.0f;
  if (rate > 0)
    co_await engine::Seconds(rate);
  else
    co_await engine::NextFixedStep();
  engine::Transform* target =
      commander && commander->targetForCombat ? commander->targetForCombat->transform() : nullptr;
  // The stick is not released here; that is left to the refusal callback in CommandMelee.
  if (alive && sight) SetAim(sight->NormalizedDirection(target));
  meleeRoutine = {};
}

// --- Pickup events ---------------------------------------------------------------------------------

bool Bot::TakenByThisBot(const Targets::Target* target) const {
  // The target is read without a null test, so the handlers check it first.
  return target->type == Targets::TargetType::Bot && target->bot.get() == this;
}

bool Bot::TakenByPlayer(const Targets::Target* target) const {
  return target->type == Targets::TargetType::Player && target->player;
}

// The four pickup handlers share one scheme. If this bot took the item, it is forgotten as a goal;
// if a player took the very item being searched for, the search is given up. A pickup by another
// bot matches neither case.
void Bot::Gun(engine::Component* gun, Targets::Target* target) {
  if (!gun || !target) return;
  Commands::MainCommander* brain = commander.get();
  if (TakenByThisBot(target)) {
    if (brain && brain->hashedGun.get() == gun) brain->hashedGun = nullptr;
    // Stored even without a commander, because HeldGun depends on it.
    botGun = gun;
  } else if (TakenByPlayer(target) && brain && brain->commandType == Commands::Command::WeaponSearch &&
             brain->hashedGun.get() == gun && MayAct()) {
    brain->WeaponGopStop(target);
  }
}

// Unlike Gun, this has nothing to do without a commander, since the bot keeps no boost reference
// of its own here.
void Bot::Boost(engine::Component* boost, Targets::Target* target) {
  if (!boost || !target) return;
  Commands::MainCommander* brain = commander.get();
  if (!brain) return;
  if (TakenByThisBot(target)) {
    if (brain->hashedBoost.get() == boost) brain->hashedBoost = nullptr;
  } else if (TakenByPlayer(target) && brain->commandType == Commands::Command::BoostSearch &&
             brain->hashedBoost.get() == boost && MayAct()) {
    brain->BoostGopStop();
  }
}

void Bot::Shield(engine::Component* shield, Targets::Target* target) {
  if (!shield || !target) return;
  Commands::MainCommander* brain = commander.get();
  if (!brain) return;
  if (TakenByThisBot(target)) {
    // Only the remembered shield is cleared: taking a different one on the way leaves the goal
    // standing.
    if (brain->hashedShield.get() == shield) brain->hashedShield = nullptr;
  } else if (TakenByPlayer(target) && brain->commandType == Commands::Command::ShieldSearch &&
             brain->hashedShield.get() == shield && MayAct()) {
    brain->ShieldGopStop();
  }
}

void Bot::FirstAidKit(engine::Component* kit, Targets::Target* target) {
  if (!kit || !target) return;
  Commands::MainCommander* brain = commander.get();
  if (!brain) return;
  if (TakenByThisBot(target)) {
    // If the bot seeks kit A and a player takes kit B, nothing changes; if the player takes A
    // during the search, FirstAidKitGopStop is called.
    if (brain->hashedFirstAidKit.get() == kit) brain->hashedFirstAidKit = nullptr;
  } else if (TakenByPlayer(target) && brain->commandType == Commands::Command::FirstAidKitSearch &&
             brain->hashedFirstAidKit.get() == kit && MayAct()) {
    brain->FirstAidKitGopStop();
  }
}

}  // namespace Brawler::ArtificialIntelligence
