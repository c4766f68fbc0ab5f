/*
 * Applies one of three touch layouts to the on-screen sticks and jump button, and keeps the aim
 * knob's picture in step with whether the local player has a gun. Awake records the sticks'
 * resting positions; the coroutine begun in Start gathers their graphics and, two frames later,
 * calls SetInput. That narrows the requested layout, switches the shared objects to a common state
 * and then sets what differs per layout. The result stays in inputType, which InputManager reads
 * to choose between button and stick jumps.
 */
#include "fighters/InputSelector.h"

#include "fighters/ButtonController.h"
#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/GunPosition.h"
#include "fighters/LeftJoystick.h"
#include "fighters/Player.h"
#include "fighters/RightJoystick.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

namespace {

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

void CollectImages(engine::GameObject* root, std::vector<engine::Graphic*>& out) {
  // Cleared first, so a missing root leaves an empty list and not the graphics of an earlier call.
  out.clear();
  if (root) out = root->GetComponentsInChildren<engine::Graphic>(true);
}

void SetAlpha(engine::Graphic* image, float alpha) {
  if (!image) return;
  engine::Color c = image->color();
  c.a = alpha;
  image->setColor(c);
}

}  // namespace

// Any stored value other than the two named here becomes joystJump, so the switch in SetInput has
// just three outcomes.
InputType InputSelector::LiveLayout(InputType stored) {
  if (stored == InputType::fixedJoysticks || stored == InputType::floatJoysticks) return stored;
  return InputType::joystJump;
}

InputType InputSelector::ProfileLayout() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile ? LiveLayout(profile->ControlsType()) : InputType::fixedJoysticks;
}

void InputSelector::Awake() {
  // Taken before any layout is applied, as the fixed layout puts the sticks back to these
  // positions.
  if (leftRect) leftStartPos = leftRect->anchoredPosition();
  if (rightRect) rightStartPos = rightRect->anchoredPosition();
}

void InputSelector::Start() { StartCoroutine(StartRoutine()); }

engine::Routine InputSelector::StartRoutine() {
  // The lists are filled before SetInput runs, because FilledAlpha changes only the stick graphics
  // found in them.
  CollectImages(leftJoyObj.get(), leftJoyImages);
  CollectImages(rightJoyObj.get(), rightJoyImages);
  if (DualJoystickTouchContoller* dual = dualController.get()) dual->maxHeight = touchHeightMax;
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  SetInput();
}

void InputSelector::Update() {
  if (!pl) {
    // The local fighter may not exist yet, so the search repeats each frame until it is found and
    // again if the reference empties.
    if (engine::GameObject* local = Person::Player::LocalPlayerInstance) pl = local->GetComponent<Person::Player>();
    if (!pl) return;
  }
  const GunPosition* holder = holder_.Get(pl->gameObject());
  RightJoystick* stick = rightJoystick.get();
  engine::UiImage* knob = KnobImage(stick ? stick->joystickKnobImage.get() : nullptr);
  if (!holder || !knob) return;
  const std::string& look = holder->hasGun ? images.aim : images.fist;
  // An empty path keeps the present picture, and the comparison avoids setting the same sprite
  // every frame.
  if (!look.empty() && knob->spritePath() != look) knob->setSpritePath(look);
}

engine::UiImage* InputSelector::KnobImage(engine::Graphic* knob) {
  // The same live graphic is the same kind of graphic: cast once while the stick keeps it.
  if (!knob || knob != knobSeen_.get()) {
    knobSeen_ = knob;
    knobImage_ = dynamic_cast<engine::UiImage*>(knob);
  }
  return knobImage_;
}

void InputSelector::SetInput() { SetInput(ProfileLayout()); }

void InputSelector::SetInput(InputType layout) {
  // Stored already narrowed, so readers of inputType see the layout in force and not the raw
  // request.
  inputType = LiveLayout(layout);
  SetActive(sideButtons.get(), false);
  SetActive(rightSideButObj.get(), false);
  DualJoystickTouchContoller* dual = dualController.get();
  if (dual) dual->setEnabled(true);
  SetActive(jumpButton.get(), true);
  SetActive(rightJoyObj.get(), true);
  SetActive(leftJoyObj.get(), true);

  // Either entry may be null, so each loop over the array checks before use.
  Joystick* sticks[] = {leftJoystick.get(), rightJoystick.get()};
  auto setSticks = [&](bool fixed, bool underPointer) {
    for (Joystick* stick : sticks) {
      if (!stick) continue;
      stick->joystickStaysInFixedPosition = fixed;
      stick->joystickStaysUnderPointer = underPointer;
    }
  };
  auto setVisible = [&](bool visible) {
    if (!dual) return;
    dual->leftJoystickAlwaysVisible = visible;
    dual->rightJoystickAlwaysVisible = visible;
  };
  auto setDualJumpButton = [&](bool active) {
    if (dual && dual->jumpButton) dual->jumpButton->gameObject()->SetActive(active);
  };

  switch (inputType) {
    case InputType::fixedJoysticks:
      setDualJumpButton(true);
      setVisible(true);
      setSticks(false, false);
      // Undoes any shift the sticks took while another layout was in force.
      if (leftRect) leftRect->setAnchoredPosition(leftStartPos);
      if (rightRect) rightRect->setAnchoredPosition(rightStartPos);
      break;
    case InputType::floatJoysticks:
      setDualJumpButton(false);
      setVisible(false);
      setSticks(false, true);
      FilledAlpha();
      break;
    default:
      setDualJumpButton(false);
      setVisible(true);
      setSticks(true, true);
      for (Joystick* stick : sticks)
        if (stick) stick->Release();
      FilledAlpha();
      break;
  }
  // Comes last, after the visibility flags and stick modes of the new layout are in place.
  if (dual) dual->SetJoystickVisible();
}

void InputSelector::FilledAlpha() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  // Matches the prefix including its space: a scene named "Tutorial 2" keeps its own alpha, while
  // "Tutorial_3.1" gets filledAlpha like other scenes.
  if (scene && scene->name().rfind("Tutorial ", 0) == 0) return;
  for (engine::Graphic* image : leftJoyImages) SetAlpha(image, filledAlpha);
  for (engine::Graphic* image : rightJoyImages) SetAlpha(image, filledAlpha);
  for (const auto& image : sideButImages) SetAlpha(image.get(), filledAlpha);
}

}  // namespace Brawler
