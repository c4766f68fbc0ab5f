#include "fighters/GunPosition.h"

#include <cmath>

#include "fighters/InputManager.h"
#include "fighters/MeleeCon.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint2D.h"

namespace Brawler {

namespace {
bool IsZero(engine::Vector2 v) { return v.x == 0 && v.y == 0; }
}  // namespace

void GunPosition::Awake() {
  if (!networkView) networkView = GetComponent<engine::NetworkView>();
}

void GunPosition::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add("SetMelee", [this](const engine::RpcInfo& info) {
    if (NetworkAuthority::FromControllerOrMaster(networkView.get(), info, "SetMelee")) SetMelee();
  });
  rpcs.Add("DropGunOnPunch", [this](bool release, const engine::RpcInfo& info) {
    if (NetworkAuthority::FromMaster(info, "DropGunOnPunch")) DropGunOnPunch(release);
  });
}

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
  if (!chest && player) chest = player->ChestRB();
  user = GetComponent<Targets::Target>();
}

HealthSystem::Health* GunPosition::GetHealth() const {
  if (player) return player.get();
  return GetComponent<HealthSystem::Health>();
}

bool GunPosition::IsAlive() const {
  const HealthSystem::Health* h = GetHealth();
  return h && h->alive;
}

bool GunPosition::GameStarted() const { return type == CharacterType::Bot || (player && player->IsGameStart); }

bool GunPosition::FirePressed() const {
  if (!IsAlive()) return false;
  if (type == CharacterType::Bot) return !IsZero(joystick);
  const Managers::InputManager* input = inputManager.get();
  if (!input) return false;
  const Managers::FighterInput& now = input->Current();
  return !IsZero(now.aim) || now.aimHeld;
}

void GunPosition::Update() {
  // The owner's device decides; elsewhere the aim comes with the streamed state.
  if (!IsAlive() || !GameStarted() || !NetworkAuthority::IsOurs(networkView.get())) return;
  if (type == CharacterType::Player) {
    const Managers::InputManager* input = inputManager.get();
    joystick = input ? input->Current().aim : engine::Vector2{};
  }
  FistCheck();
  HandFlip();
}

void GunPosition::FistCheck() {
  if (hasGun && melee) melee = false;
  MeleeCon* fists = meleeCon.get();
  if (hasGun || !fists || !enableMelee) return;
  const bool trigger = FirePressed();
  const bool online = NetworkAuthority::IsNetworked(networkView.get());
  if (!melee && trigger) {
    if (online) networkView->RPC("SetMelee", engine::RpcTarget::All);
    else SetMelee();
  } else if (melee && !trigger) {
    if (online) networkView->RPC("StopMelee", engine::RpcTarget::All);
    else fists->StopMelee();
  }
}

void GunPosition::HandFlip() {
  const float x = joystick.x;
  if (x < -kFlipAim && !flip) {
    SetFlippedGunHands();
  } else if (x > kFlipAim && flip) {
    SetNormalGunHands();
  } else if (IsZero(joystick) && player && player->flip != flip) {
    if (player->flip) SetFlippedGunHands();
    else SetNormalGunHands();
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
  flip = true;
}

void GunPosition::SetNormalGunHands() {
  if (Person::Player* body = player.get()) {
    std::vector<engine::HingeJoint2D*> elbows;
    for (const auto& j : body->iAnimation.elbowJoints)
      if (j) elbows.push_back(j.get());
    body->ChangeJointLimit(elbows, body->iAnimation.elbowNormalMin, body->iAnimation.elbownNormalMax);
  }
  if (melee && meleeCon) meleeCon->SetNormalJoints();
  flip = false;
}

void GunPosition::SetMelee() {
  if (MeleeCon* fists = meleeCon.get()) {
    if (flip) fists->SetFlippedJoints();
    else fists->SetNormalJoints();
  }
  melee = true;
}

void GunPosition::DropGun() { hasGun = false; }

void GunPosition::DropGunOnPunch(bool /*release*/) { hasGun = false; }

}  // namespace Brawler
