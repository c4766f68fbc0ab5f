#include "fighters/GunPosition.h"

#include "fighters/InputManager.h"
#include "fighters/MeleeCon.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint2D.h"

namespace Brawler {

namespace {
bool IsZero(engine::Vector2 v) { return v.x == 0 && v.y == 0; }
}  // namespace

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
  return !IsZero(input->GunJoystick()) || input->GunJoystickPressed();
}

void GunPosition::Update() {
  if (!IsAlive() || !GameStarted()) return;
  if (type == CharacterType::Player) {
    const Managers::InputManager* input = inputManager.get();
    joystick = input ? input->GunJoystick() : engine::Vector2{};
  }
  FistCheck();
  HandFlip();
}

void GunPosition::FistCheck() {
  if (hasGun && melee) melee = false;
  MeleeCon* fists = meleeCon.get();
  if (hasGun || !fists || !enableMelee) return;
  const bool trigger = FirePressed();
  if (!melee && trigger) SetMelee();
  else if (melee && !trigger) fists->StopMelee();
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
