/*
 * Turns touch sticks, jump button and keys into one FighterInput per frame, unless Fill has
 * supplied the value instead. Update stores the sample in current, which frame-based readers see
 * through Current, while physics steps call TakeStep. A jump travels separately in jumpKept,
 * because frames and physics steps do not run one to one.
 */
#include "fighters/InputManager.h"

#include "fighters/ButtonController.h"
#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/InputSelector.h"
#include "fighters/LeftJoystick.h"
#include "fighters/RightJoystick.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace Brawler::Managers {

namespace {
DualJoystickTouchContoller* Sticks() { return DualJoystickTouchContoller::Instance(); }
}  // namespace

void InputManager::Start() {
  if (!selector) selector = engine::FindObjectOfType<InputSelector>();
}

FighterInput InputManager::Sample() const {
  // The sticks found and the move stick read once for every field.
  FighterInput value;
  if (disableControls) return value;
  DualJoystickTouchContoller* sticks = Sticks();
  LeftJoystick* move = sticks ? sticks->leftJoystick.get() : nullptr;
  RightJoystick* aim = sticks ? sticks->rightJoystick.get() : nullptr;
  value.move = move ? move->GetInputDirection() : engine::Vector2{};
  value.left = engine::Input::GetKey(engine::KeyCode::LeftArrow) || (move && value.move.x < 0);
  value.right = engine::Input::GetKey(engine::KeyCode::RightArrow) || (move && value.move.x > 0);
  // Space wins over touch; after it the layout picks one source, so pushing the stick up does not
  // jump while the fixed layout has its sticks.
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
    value.jump = true;
  } else if (sticks && Layout() == InputType::fixedJoysticks) {
    ButtonCon::ButtonController* button = sticks->jumpButton.get();
    value.jump = button && button->GetButtonDown();
  } else {
    value.jump = move && StickJumps(value.move);
  }
  value.aim = aim ? aim->GetInputDirection() : engine::Vector2{};
  value.aimHeld = aim && aim->IsPressed();
  return value;
}

void InputManager::Update() {
  if (!filled) current = Sample();
  // Only ever set here, not cleared: a press seen in one frame is gone from the next sample, and
  // without this a step that runs after both frames would miss it.
  if (current.jump) jumpKept = true;
}

FighterInput InputManager::TakeStep() {
  FighterInput step = Current();
  step.jump = jumpKept;
  jumpKept = false;
  // Otherwise the next Update would latch the same filled-in jump again and every later step would
  // jump.
  if (filled) current.jump = false;  // a filled-in jump is one press
  return step;
}

void InputManager::Fill(const FighterInput& value) {
  filled = true;
  current = value;
  // Latched at once, so a step that runs before the next Update still gets the jump.
  if (value.jump) jumpKept = true;
}

InputType InputManager::Layout() const {
  if (const InputSelector* s = selector.get()) return s->inputType;
  return InputSelector::ProfileLayout();
}

// The single asks read what a frame's sample reads (Sample), field by field.
engine::Vector2 InputManager::GetJoystickMovement() const { return Sample().move; }
// Each of these calls samples the controls afresh and does not look at a value given by Fill.
bool InputManager::MoveToTheRight() const { return Sample().right; }
bool InputManager::MoveToTheLeft() const { return Sample().left; }
bool InputManager::Jump() const { return Sample().jump; }
engine::Vector2 InputManager::GunJoystick() const { return Sample().aim; }
bool InputManager::GunJoystickPressed() const { return Sample().aimHeld; }

}  // namespace Brawler::Managers
