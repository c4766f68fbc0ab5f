/*
 * Decides each frame whether the aim line shows, creates the line the first time it is needed,
 * switches it only when that answer changes, and then lays its two points out from the gun's
 * muzzle.
 */
#include "weapons/AimController.h"

#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/InputManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "weapons/GunController.h"
#include "weapons/GunObject.h"

namespace Brawler::Weapons {

namespace {
// An exact comparison with no dead zone: the slightest tilt counts as aiming.
bool IsZero(engine::Vector2 v) { return v.x == 0 && v.y == 0; }
}  // namespace

bool AimController::Shown() const { return shown_; }

void AimController::SetUpLine() {
  engine::GameObject* holder = engine::GameObject::Create("AimLine", transform());
  auto* l = holder->AddComponent<engine::LineRenderer>();
  const AimSettings& aim = FoundationServices::Settings().aimSettings;
  // LateUpdate passes points built from the muzzle position, not offsets from this object.
  l->setUseWorldSpace(true);
  l->setWidthMultiplier(aim.width > 0 ? aim.width : 0.05f);
  // The line fades along its length, from 0.8 opacity to fully transparent.
  l->setColors(engine::Color{1, 1, 1, 0.8f}, engine::Color{1, 1, 1, 0});
  l->setSortingOrder(99);
  l->setEnabled(false);
  line = l;
}

void AimController::LateUpdate() {
  GunPosition* holder = gun ? gun->gp.get() : nullptr;
  // The holder's gunRB must sit on this very object, otherwise the line stays hidden.
  bool show = active && holder && holder->gunRB && holder->gunRB->gameObject() == gameObject();
  if (show) {
    if (holder->type == GunPosition::CharacterType::Player) {
      const Managers::InputManager* input = holder->inputManager.get();
      show = input && !IsZero(input->Current().aim);
    } else {
      show = !IsZero(holder->joystick);
    }
  }
  if (show && !line) SetUpLine();
  if (line && show != shown_) line->setEnabled(show);
  shown_ = show;
  if (!show || !line) return;
  const engine::Vector2 from = gun->MuzzlePosition();
  // Normalized, so the tilt sets the direction and not the length.
  const engine::Vector2 along = holder->joystick.normalized();
  const float margin = FoundationServices::Settings().aimSettings.margin;
  const float length = gun->Asset() ? gun->Asset()->aimLength : 3.0f;
  // Both distances start at the muzzle: margin 0.5 and length 3 draw 2.5 units of line.
  line->SetPositions({from + along * margin, from + along * length});
}

}  // namespace Brawler::Weapons
