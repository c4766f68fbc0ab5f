/*
 * Runs a fighter's hands: the aim, the facing, the held gun and the bare fists. On the owner's
 * device Update settles the aim, and FistCheck and HandFlip then start changes, directly offline
 * and as remote calls online, whose handlers run the same methods. On every device the held gun
 * then follows `joystick` and `flip`. GetGun ties a gun to the body with joints, and both ways of
 * losing it end in AfterGunState. `hasGun`, `gunRB` and `gunCon` describe one state and have to
 * change together.
 */
#include "fighters/GunPosition.h"

#include <cmath>

#include "fighters/FoundationServices.h"
#include "fighters/Health.h"
#include "fighters/IHeldGun.h"
#include "fighters/InputManager.h"
#include "fighters/MeleeCon.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"

namespace Brawler {

namespace {
bool IsZero(engine::Vector2 v) { return v.x == 0 && v.y == 0; }
}  // namespace

void GunPosition::Awake() {
  if (!networkView) networkView = GetComponent<engine::NetworkView>();
}

// Every handler acts only if its sender check passes: SetMelee takes the controller or the master,
// DropGunOnPunch only the master, the rest only the controller.
void GunPosition::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SetMelee, [this](const engine::RpcInfo& info) {
    if (NetworkAuthority::FromControllerOrMaster(networkView.get(), info, RemoteCalls::SetMelee.name)) SetMelee();
  });
  rpcs.Add(RemoteCalls::DropGunOnPunch, [this](bool release, const engine::RpcInfo& info) {
    if (NetworkAuthority::FromMaster(info, RemoteCalls::DropGunOnPunch.name)) DropGunOnPunch(release);
  });
  rpcs.Add(RemoteCalls::GetGun, [this](int id, const engine::RpcInfo& info) {
    if (NetworkAuthority::FromController(networkView.get(), info, RemoteCalls::GetGun.name)) GetGunById(id);
  });
  rpcs.Add(RemoteCalls::SetFlippedGunHands, [this](const engine::RpcInfo& info) {
    if (NetworkAuthority::FromController(networkView.get(), info, RemoteCalls::SetFlippedGunHands.name))
      SetFlippedGunHands();
  });
  rpcs.Add(RemoteCalls::HarleyHit, [this](engine::Vector2 point, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromController(networkView.get(), info, RemoteCalls::HarleyHit.name)) return;
    // The point comes from another device and ends up as the hammer's target, so it is checked
    // before anything is stored.
    if (!NetworkAuthority::Fits(point, HealthSystem::Health::kMaxNetworkCoordinate))
      return NetworkAuthority::Refuse(info, RemoteCalls::HarleyHit.name, "the point is not finite or out of range");
    if (specialType != SpecialType::HarleyQueen)
      return NetworkAuthority::Refuse(info, RemoteCalls::HarleyHit.name, "the fighter has no hammer");
    HarleyHit(point);
  });
  rpcs.Add(RemoteCalls::SetNormalGunHands, [this](const engine::RpcInfo& info) {
    if (NetworkAuthority::FromController(networkView.get(), info, RemoteCalls::SetNormalGunHands.name))
      SetNormalGunHands();
  });
}

// An aim that is not finite is dropped and the previous one stays. A long one is cut to length 1:
// (3, 4) becomes (0.6, 0.8), while (0.3, 0) keeps its partial strength.
void GunPosition::ReadAim(engine::Vector2 aim) {
  if (!std::isfinite(aim.x) || !std::isfinite(aim.y)) return;
  joystick = aim.sqrMagnitude() > 1 ? aim.normalized() : aim;
}

void GunPosition::Start() {
  if (enableMelee) {
    meleeCon = GetComponent<MeleeCon>();
    if (MeleeCon* fists = meleeCon.get()) fists->isBot = type == CharacterType::Bot;
  }
  if (type == CharacterType::Player && !player) player = GetComponent<Person::Player>();
  if (!inputManager) inputManager = GetComponent<Managers::InputManager>();
  // Needs the player lookup above, since the chest is taken from the player.
  if (!chest && player) chest = player->ChestRB();
  user = GetComponent<Targets::Target>();
  // Without a gun the hand joints would have nothing to hold, so they stay off until a setup
  // method connects them.
  if (!hasGun) {
    if (leftArm) leftArm->setEnabled(false);
    if (rightArm) rightArm->setEnabled(false);
  }
}

// The player is itself a Health and is preferred; a fighter without a player reference uses the
// Health component beside this one.
HealthSystem::Health* GunPosition::GetHealth() const {
  if (player) return player.get();
  return GetComponent<HealthSystem::Health>();
}

// A fighter without any health counts as not alive, which also stops Update and FixedUpdate.
bool GunPosition::IsAlive() const {
  const HealthSystem::Health* h = GetHealth();
  return h && h->alive;
}

// Bots never wait for the start; a player acts only once IsGameStart is set.
bool GunPosition::GameStarted() const { return type == CharacterType::Bot || (player && player->IsGameStart); }

// For a bot any aim at all means fire. For a player it is a deflected stick, or one that is held
// without deflection.
bool GunPosition::FirePressed() const {
  if (!IsAlive()) return false;
  if (type == CharacterType::Bot) return !IsZero(joystick);
  const Managers::InputManager* input = inputManager.get();
  if (!input) return false;
  const Managers::FighterInput& now = input->Current();
  return !IsZero(now.aim) || now.aimHeld;
}

void GunPosition::Update() {
  if (!IsAlive() || !GameStarted()) return;
  // The owner's device decides; elsewhere the aim comes with the streamed state.
  if (NetworkAuthority::IsOurs(networkView.get())) {
    if (type == CharacterType::Player) {
      const Managers::InputManager* input = inputManager.get();
      // Without an input manager the aim is reset to zero, so an old aim does not linger.
      joystick = input ? input->Current().aim : engine::Vector2{};
      // Changes only `joystick`. FirePressed reads a player's input instead, so an assisted aim
      // does not start a punch by itself.
      AimAssist();
    }
    // Both run after the aim is settled: HandFlip compares this frame's `joystick` with the
    // facing, and a bot's FirePressed reads it too.
    FistCheck();
    HandFlip();
  }
  // OneHandControl and TurnGun use `gunRB` without a test of their own, so this condition has to
  // guard them.
  if (hasGun && gunRB) {
    if (!twoHands) OneHandControl();
    TurnGun();
  }
}

void GunPosition::FixedUpdate() {
  if (specialType != SpecialType::HarleyQueen || !harleyCanHit || !harleyHammer) return;
  if (!IsAlive() || !GameStarted() || !NetworkAuthority::IsOurs(networkView.get())) return;
  // A hammer still in the air strikes no second time: the ray's answer could change nothing then.
  if (harleyHammer->activeSelf()) return;
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  // The ray looks only at the opposing layer: a fighter on `bodyLayer` searches "enemyBody", one
  // on another layer searches "body".
  const int mask = engine::LayerMask::GetMask(gameObject()->layer() == layers.bodyLayer ? "enemyBody" : "body");
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
      transform()->position(), {0, -1}, FoundationServices::Settings().specials.raycastLength, mask);
  // A fighter's head is its part named "Head" (every part carries the fighter's tag).
  if (!hit || hit.collider->gameObject()->name() != "Head") return;
  // Online nothing changes here yet; the hammer falls when the HarleyHit handler has accepted the
  // message.
  if (NetworkAuthority::IsNetworked(networkView.get()))
    networkView->Send(RemoteCalls::HarleyHit, hit.point);
  else
    HarleyHit(hit.point);
}

void GunPosition::HarleyHit(engine::Vector2 point) {
  harleyCanHit = false;
  // Stored before the hammer is switched on, so code that runs on its activation already finds the
  // target.
  harleyTarget = point;
  if (engine::GameObject* hammer = harleyHammer.get()) hammer->SetActive(true);
  Invoke("HarleyReady", FoundationServices::Settings().specials.harleyHitCooldown, [this] { harleyCanHit = true; });
}

void GunPosition::AimAssist() {
  const Managers::InputManager* input = inputManager.get();
  if (!input || input->disableControls) return;
  // The match's fighters, from the ledger the holder's fighter registered with; a scene without a
  // match (the practice arena) has no ledger and aims at whatever target it holds.
  Targets::Target* target = KeptAim(aimTarget);
  // KeptAim gives null when there is no living target or when the frame is due for a new search.
  // Only then is the list of targets fetched.
  if (!target) {
    HealthSystem::IHealthDamageManager* ledger = HealthSystem::Health::LedgerOf(user.get());
    target = ledger ? AimTarget(aimTarget, user.get(), ledger->Targets())
                    : AimTarget(aimTarget, user.get(), sceneTargets_.Get());
  }
  // The target is chosen even while the player aims by hand, so it is up to date when the stick
  // returns to zero.
  if (!target || !IsZero(input->Current().aim)) return;
  // Bare hands follow the fighter's facing until the stick is pressed: an idle fighter turned toward
  // its target with the facing the other way pushes against its own elbows and drifts.
  if (!hasGun && !input->Current().aimHeld) return;
  // The direction starts at the gun if one is held, because the gun is what gets turned, and
  // otherwise at the fighter.
  const engine::Vector2 from = gunRB ? gunRB->position() : transform()->position();
  const engine::Vector2 to = target->Position() - from;
  // At zero distance there is no direction, so the aim stays as it was.
  if (to.sqrMagnitude() > 0) joystick = to.normalized();
}

// A target without health is forgotten on any frame. A living one is kept on frames 1 and 2 and
// withheld on frame 3, so the caller searches again every third frame.
Targets::Target* GunPosition::KeptAim(engine::Ref<Targets::Target>& aimTarget) {
  if (aimTarget && aimTarget->TargetHealth() <= 0) aimTarget = nullptr;
  return engine::Time::frameCount() % 3 != 0 ? aimTarget.get() : nullptr;
}

// Picks the nearest living target other than `user`. With distances 5, 3 and 3 the second wins,
// since a later equal one does not replace it. If none qualifies, `aimTarget` is cleared. Without
// a `user` the distances are measured from the origin.
Targets::Target* GunPosition::AimTarget(engine::Ref<Targets::Target>& aimTarget, const Targets::Target* user,
                                        const std::vector<Targets::Target*>& targets) {
  if (Targets::Target* kept = KeptAim(aimTarget)) return kept;
  Targets::Target* best = nullptr;
  float bestDistance = 0;
  const engine::Vector2 at = user ? user->Position() : engine::Vector2{};
  for (Targets::Target* t : targets) {
    if (!t || t == user || t->TargetHealth() <= 0) continue;
    const float d = engine::Vector2::Distance(at, t->Position());
    if (!best || d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  aimTarget = best;
  return best;
}

bool GunPosition::IsReloading() const {
  const IHeldGun* gun = gunCon.get();
  return hasGun && gun && gun->IsShootCooldown();
}

bool GunPosition::FacingLeft() const { return player && player->flip; }

void GunPosition::SetArmGravity(float scale) {
  for (const auto* joint : {leftArm.get(), rightArm.get()})
    if (joint)
      if (auto* rb = joint->GetComponent<engine::Rigidbody2D>()) rb->setGravityScale(scale);
}

void GunPosition::GetGun(engine::Rigidbody2D* gun) {
  if (!gun) return;
  // The old gun goes first; once `gunRB` is overwritten, nothing here could free its joints any
  // more.
  if (hasGun) DropGun();
  if (melee && meleeCon) meleeCon->StopMelee();
  gunRB = gun;
  gun->setGravityScale(0);
  gunCon = gun->GetComponent<IHeldGun>();
  // The tag alone decides the grip. The flag is kept because Update and the flip methods treat the
  // two grips differently.
  twoHands = gun->gameObject()->CompareTag(kTwoHandTag);
  if (twoHands)
    TwoHandSetUp(*gun);
  else
    OneHandSetUp(*gun);
  if (onGunTakenSound) onGunTakenSound();
  // Online the local callback belongs to the fighter this device owns; offline it belongs to the
  // one whose target type is Player, so a bot's pickup does not run it.
  const bool counts = NetworkAuthority::IsNetworked(networkView.get())
                          ? NetworkAuthority::IsOurs(networkView.get())
                          : user && user->type == Targets::TargetType::Player;
  if (counts && onLocalGunTaken) onLocalGunTaken();
  // Set last, so the setup methods and both callbacks above still see `hasGun` as false.
  hasGun = true;
}

void GunPosition::GetGunById(int viewId) {
  engine::NetworkView* view = NetworkAuthority::FindView(viewId);
  auto* gun = view ? view->GetComponent<engine::Rigidbody2D>() : nullptr;
  // Both the body and the IHeldGun are required before GetGun is called, so a bad id leaves the
  // present gun in the hands.
  if (!gun || !gun->GetComponent<IHeldGun>()) {
    engine::Log::Warning("GetGun: no gun with view id " + std::to_string(viewId) + "; ignored");
    return;
  }
  GetGun(gun);
}

void GunPosition::TwoHandSetUp(engine::Rigidbody2D& gun) {
  dJoint = gun.GetComponent<engine::DistanceJoint2D>();
  if (engine::DistanceJoint2D* joint = dJoint.get()) {
    joint->setConnectedBody(chest.get());
    joint->setConnectedAnchor(gunDefaultPosition);
    joint->setEnabled(true);
  }
  for (auto* hand : {leftArm.get(), rightArm.get()})
    if (hand) {
      hand->setConnectedBody(&gun);
      hand->setEnabled(true);
    }
  // The anchor set above is the one for facing right. MirrorTwoHandGun negates whatever anchor it
  // finds, so it has to come after that assignment.
  flip = FacingLeft();
  if (flip) MirrorTwoHandGun();
  SetHandAnchors();
  SetArmGravity(0);
}

// Facing left, the hands trade anchors: the left hand takes the right one's place on the gun and
// the other way round. It reads `flip`, so that has to be set first.
void GunPosition::SetHandAnchors() {
  if (leftArm) leftArm->setConnectedAnchor(flip ? rightConnectedAnchor : leftConnectedAnchor);
  if (rightArm) rightArm->setConnectedAnchor(flip ? leftConnectedAnchor : rightConnectedAnchor);
}

void GunPosition::OneHandSetUp(engine::Rigidbody2D& gun) {
  oneHandGunSJ = gun.GetComponent<engine::SpringJoint2D>();
  if (engine::SpringJoint2D* joint = oneHandGunSJ.get()) {
    joint->setConnectedBody(chest.get());
    joint->setConnectedAnchor(oneHandDefaultPos);
    joint->setEnabled(true);
  }
  flip = FacingLeft();
  if (engine::DistanceJoint2D* hand = leftArm.get()) {
    hand->setConnectedBody(&gun);
    hand->setConnectedAnchor({0, 0});
    hand->setEnabled(true);
    // Lifts the elbow limits so that the arm can follow the gun in any direction; AfterGunState
    // puts them back.
    if (auto* hinge = hand->GetComponent<engine::HingeJoint2D>()) hinge->setUseLimits(false);
    if (auto* rb = hand->GetComponent<engine::Rigidbody2D>()) rb->setGravityScale(0);
  }
  // Only the left arm's joint holds a one-handed gun, so the right one must be off.
  if (rightArm) rightArm->setEnabled(false);
  if (shootingArm) shootingArm->setGravityScale(0);
}

// A toggle: scale (1, 1) and anchor (0.4, 0.2) become (-1, 1) and (-0.4, 0.2), and a second call
// undoes that. Callers must therefore call it only when the facing really changes.
void GunPosition::MirrorTwoHandGun() {
  engine::Rigidbody2D* gun = gunRB.get();
  if (!gun) return;
  engine::Transform* t = gun->transform();
  const engine::Vector2 s = t->localScale();
  t->setLocalScale({-s.x, s.y});
  if (engine::DistanceJoint2D* joint = dJoint.get()) {
    const engine::Vector2 a = joint->connectedAnchor();
    joint->setConnectedAnchor({-a.x, a.y});
  }
}

void GunPosition::OneHandControl() {
  engine::Rigidbody2D* gun = gunRB.get();
  engine::Transform* t = gun->transform();
  const engine::Vector2 s = t->localScale();
  const float x = joystick.x;
  // While `flip` is set the gun stays mirrored, even with an aim to the right. With `flip` clear,
  // only an aim further left than `kFlipAim` mirrors it.
  if (x < -kFlipAim || flip) {
    if (s.x != -1) t->setLocalScale({-1, s.y});
  } else if ((x > kFlipAim || !flip) && s.x != 1) {
    t->setLocalScale({1, s.y});
  }
  engine::SpringJoint2D* joint = oneHandGunSJ.get();
  if (!joint) return;
  // With an aim, the anchor moves with the stick: for `joystickMod` (0.5, 0.5) and a default
  // height of 0.2, aim (-1, 0) gives (-0.5, 0.2). Without one it rests at the default place on the
  // side the hands face.
  if (!IsZero(joystick))
    joint->setConnectedAnchor({x * joystickMod.x, oneHandDefaultPos.y + joystick.y * joystickMod.y});
  else
    joint->setConnectedAnchor({flip ? -oneHandDefaultPos.x : oneHandDefaultPos.x, oneHandDefaultPos.y + joystick.y});
}

void GunPosition::TurnGun() {
  engine::Rigidbody2D* gun = gunRB.get();
  engine::Vector2 aim = joystick;
  if (IsZero(aim) || !std::isfinite(aim.x) || !std::isfinite(aim.y)) {
    // No aim: the gun points the way the hands face.
    aim = {flip ? -1.0f : 1.0f, 0};
  }
  // A mirrored gun already points left, so the aim is reversed before the angle is taken: (-1, 0)
  // gives 0 degrees instead of 180, which would turn the gun upside down.
  if (gun->transform()->localScale().x < 0) aim = aim * -1.0f;
  const float degrees = std::atan2(aim.y, aim.x) * engine::Mathf::Rad2Deg;
  // Body and transform get the same angle, so drawing and physics agree, and the spin is cleared
  // so that it does not turn the gun away before the next Update.
  gun->setRotation(degrees);
  gun->transform()->setRotation(degrees);
  gun->setAngularVelocity(0);
}

void GunPosition::FistCheck() {
  // GetGun has already stopped the fists, so only the flag is left to clear.
  if (hasGun && melee) melee = false;
  MeleeCon* fists = meleeCon.get();
  if (hasGun || !fists || !enableMelee) return;
  const bool trigger = FirePressed();
  const bool online = NetworkAuthority::IsNetworked(networkView.get());
  // Acts only when the trigger and `melee` disagree, so a stick that stays held does not start the
  // punch anew once `melee` is set.
  if (!melee && trigger) {
    if (online)
      networkView->Send(RemoteCalls::SetMelee);
    else
      SetMelee();
  } else if (melee && !trigger) {
    if (online)
      networkView->Send(RemoteCalls::StopMelee);
    else
      fists->StopMelee();
  }
}

void GunPosition::HandFlip() {
  const bool online = NetworkAuthority::IsNetworked(networkView.get());
  auto flipTo = [&](bool left) {
    if (online)
      networkView->Send(left ? RemoteCalls::SetFlippedGunHands : RemoteCalls::SetNormalGunHands);
    else if (left)
      SetFlippedGunHands();
    else
      SetNormalGunHands();
  };
  const float x = joystick.x;
  // Between -kFlipAim and kFlipAim the facing stays, so an aim close to vertical does not flip the
  // hands back and forth. Only an aim of exactly zero follows the fighter's own facing.
  if (x < -kFlipAim && !flip) {
    flipTo(true);
  } else if (x > kFlipAim && flip) {
    flipTo(false);
  } else if (IsZero(joystick) && player && player->flip != flip) {
    flipTo(player->flip);
    return;
  }
}

void GunPosition::SetFlippedGunHands() {
  if (Person::Player* body = player.get()) {
    std::vector<engine::HingeJoint2D*> elbows;
    for (const auto& j : body->iAnimation.elbowJoints)
      if (j) elbows.push_back(j.get());
    body->ChangeJointLimit(elbows, body->iAnimation.elbowFlipMin, body->iAnimation.elbowFlipMax);
  }
  if (melee && meleeCon) meleeCon->SetFlippedJoints();
  // Because mirroring is a toggle, a repeated call must not mirror the gun again. The elbow limits
  // can be set twice without harm, so they are not guarded.
  const bool wasFlipped = flip;
  flip = true;
  // A one-handed gun is left out because OneHandControl sets its scale from `flip` on each Update.
  if (hasGun && twoHands && !wasFlipped) {
    MirrorTwoHandGun();
    SetHandAnchors();
  }
}

void GunPosition::SetNormalGunHands() {
  if (Person::Player* body = player.get()) {
    std::vector<engine::HingeJoint2D*> elbows;
    for (const auto& j : body->iAnimation.elbowJoints)
      if (j) elbows.push_back(j.get());
    body->ChangeJointLimit(elbows, body->iAnimation.elbowNormalMin, body->iAnimation.elbownNormalMax);
  }
  if (melee && meleeCon) meleeCon->SetNormalJoints();
  const bool wasFlipped = flip;
  flip = false;
  // Mirrors back only if the hands were flipped, so a gun that already faces right is left as it
  // is.
  if (hasGun && twoHands && wasFlipped) {
    MirrorTwoHandGun();
    SetHandAnchors();
  }
}

void GunPosition::SetMelee() {
  if (MeleeCon* fists = meleeCon.get()) {
    // The flip methods adjust the fists' joints only during melee, so the facing may have changed
    // since the last punch and is applied again here.
    if (flip)
      fists->SetFlippedJoints();
    else
      fists->SetNormalJoints();
  }
  melee = true;
}

namespace {
// Covers both grips, so callers need not know which one was used. The joints are only disabled,
// and the setup methods switch them on again.
void FreeGunJoints(engine::Rigidbody2D& gun) {
  if (auto* d = gun.GetComponent<engine::DistanceJoint2D>()) d->setEnabled(false);
  if (auto* s = gun.GetComponent<engine::SpringJoint2D>()) s->setEnabled(false);
}
}  // namespace

void GunPosition::DropGun() {
  if (engine::Rigidbody2D* gun = gunRB.get()) {
    if (IHeldGun* con = gunCon.get()) con->SetAim(false);
    FreeGunJoints(*gun);
    // Undoes any mirroring, so that the next two-handed setup starts from an unmirrored gun.
    gun->transform()->setLocalScale({1, 1});
    gun->transform()->SetParent(nullptr);
    gun->setGravityScale(kFreeGunGravity);
    // The gun is thrown toward the side the hands face, left when `flip` is set.
    gun->AddForce({flip ? -kDropImpulse : kDropImpulse, 0}, engine::ForceMode2D::Impulse);
    gunRB = nullptr;
    gunCon = nullptr;
  }
  // Runs even if `gunRB` is already empty, so the arms are reset and `hasGun` is cleared in that
  // case too.
  AfterGunState();
}

void GunPosition::DropGunOnPunch(bool release) {
  if (engine::Rigidbody2D* gun = gunRB.get()) {
    FreeGunJoints(*gun);
    // The gun decides by `release` what becomes of it; unlike DropGun, this path sets no scale,
    // gravity or impulse here. The call has to come before `gunCon` is cleared.
    if (IHeldGun* con = gunCon.get()) con->SetAfterPunchState(release);
    gunRB = nullptr;
    gunCon = nullptr;
    const bool localPlayer = player && Person::Player::LocalPlayerInstance == gameObject();
    // The callback reports guns knocked from bots and from other players, but not from this
    // device's own player.
    if ((type == CharacterType::Bot || !localPlayer) && onWeaponKnockedOut) onWeaponKnockedOut();
  }
  AfterGunState();
}

// Takes back what either setup did to the arms: gravity, the hand joints and the elbow limits.
// `shootingArm` is a separate body that SetArmGravity does not reach, so it is restored on its
// own.
void GunPosition::AfterGunState() {
  hasGun = false;
  SetArmGravity(defaultArmGravity);
  for (auto* hand : {leftArm.get(), rightArm.get()})
    if (hand) hand->setEnabled(false);
  if (leftArm)
    if (auto* hinge = leftArm->GetComponent<engine::HingeJoint2D>()) hinge->setUseLimits(true);
  if (shootingArm) shootingArm->setGravityScale(defaultArmGravity);
}

}  // namespace Brawler
