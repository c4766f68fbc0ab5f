/*
 * Turns the frame's touches into stick and jump-button input. Start resolves the sticks and their
 * images; Update then hands each touch, by its phase, to the began, moved or ended handler. A new
 * touch is sorted by screen position and its finger is stored in its side's finger id or in
 * `jumpFinger_`. When a finger lifts, it is compared with those stored ids to restore the images
 * and release the button.
 */
#include "fighters/DualJoystickTouchContoller.h"

#include <cmath>

#include "fighters/ButtonController.h"
#include "fighters/LeftJoystick.h"
#include "fighters/RightJoystick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace Brawler {

namespace {

// Without a UI module the size falls back to 1280 by 720, which puts the split between the sticks
// at x 640.
engine::Vector2 ScreenSize() {
  const engine::UiModule* ui = engine::UiModule::Find();
  return ui ? ui->screenSize() : engine::Vector2{1280, 720};
}

// Only the first child counts, so a handle that Start has to find by itself must be the
// background's first child, with a Graphic on it. Otherwise the result is null.
engine::Graphic* FirstChildGraphic(engine::Graphic* parent) {
  if (!parent || parent->transform()->childCount() == 0) return nullptr;
  return parent->transform()->GetChild(0)->gameObject()->GetComponent<engine::Graphic>();
}

}  // namespace

DualJoystickTouchContoller* DualJoystickTouchContoller::Instance() { return instance_; }

void DualJoystickTouchContoller::Awake() { instance_ = this; }

void DualJoystickTouchContoller::OnDestroy() {
  // Cleared only while it still points here: if another controller has already run Awake, its
  // registration survives this one's destruction.
  if (instance_ == this) instance_ = nullptr;
}

void DualJoystickTouchContoller::Start() {
  // Touches are placed against the laid-out rectangles, also in the first frame after a load.
  engine::Canvas::ForceUpdateCanvases();
  // References that are already set are kept; only the empty ones are looked up on the background
  // image.
  if (leftJoystickBackgroundImage) {
    if (!leftJoystick) leftJoystick = leftJoystickBackgroundImage->GetComponent<LeftJoystick>();
    if (!leftJoystickHandleImage) leftJoystickHandleImage = FirstChildGraphic(leftJoystickBackgroundImage.get());
  }
  if (rightJoystickBackgroundImage) {
    if (!rightJoystick) rightJoystick = rightJoystickBackgroundImage->GetComponent<RightJoystick>();
    if (!rightJoystickHandleImage) rightJoystickHandleImage = FirstChildGraphic(rightJoystickBackgroundImage.get());
  }
  // A missing part is only logged. Start carries on, and the later methods test each reference
  // before using it.
  if (!leftJoystick) engine::Log::Error("There is no LeftJoystick script attached to the Left Joystick game object.");
  if (!leftJoystickHandleImage) engine::Log::Error("There is no left joystick handle image attached to this script.");
  if (!rightJoystick) engine::Log::Error("There is no RightJoystick script attached to Right Joystick game object.");
  if (!rightJoystickHandleImage) engine::Log::Error("There is no right joystick handle attached to this script.");
  SetSide(true, leftJoystickAlwaysVisible);
  SetSide(false, rightJoystickAlwaysVisible);
  // Has to follow the handle lookup above, because each child image is the first child of its
  // handle.
  leftChildImage = FirstChildGraphic(leftJoystickHandleImage.get());
  rightChildImage = FirstChildGraphic(rightJoystickHandleImage.get());
}

// `tutorial` is tested here and not in the callers, so showing a stick, restoring it and the lift
// of a finger all leave the images alone during a tutorial.
void DualJoystickTouchContoller::SetSide(bool left, bool visible) {
  if (tutorial) return;
  engine::Graphic* background = (left ? leftJoystickBackgroundImage : rightJoystickBackgroundImage).get();
  engine::Graphic* handle = (left ? leftJoystickHandleImage : rightJoystickHandleImage).get();
  if (background) background->setEnabled(visible);
  if (handle) handle->setEnabled(visible);
}

void DualJoystickTouchContoller::SetJoystickVisible() {
  SetSide(true, leftJoystickAlwaysVisible);
  SetSide(false, rightJoystickAlwaysVisible);
}

// Presses the stick with the finger id stored for its side, so HandleTouchBegan must store that id
// before it calls this.
void DualJoystickTouchContoller::ShowAt(bool left, engine::Vector2 screenPosition) {
  Joystick* stick = left ? static_cast<Joystick*>(leftJoystick.get()) : static_cast<Joystick*>(rightJoystick.get());
  engine::Graphic* background = (left ? leftJoystickBackgroundImage : rightJoystickBackgroundImage).get();
  if (!stick || !background) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(background->transform());
  if (stick->joystickStaysInFixedPosition) {
    // A fixed stick shows only for a touch in the box beside its position, and is driven only by a
    // touch on it.
    const engine::Vector2 at = background->transform()->position();
    // The box in screen pixels: the rectangle's size times its canvas's scale.
    const engine::Vector2 scale = background->transform()->lossyScale();
    // A rectangle of 200 by 200 under a scale of 0.5 gives a box of 100 by 100 pixels. The
    // absolute values keep a mirrored, negative scale from producing a negative size, which no
    // touch could fall into.
    const engine::Vector2 size =
        rect ? engine::Vector2::Scale(rect->rect().size(), {std::abs(scale.x), std::abs(scale.y)}) : engine::Vector2{};
    // The box reaches left and up from the position: at (300, 100) with size (100, 100) it covers
    // x 200 to 300 and y 100 to 200.
    const bool inBox = screenPosition.x >= at.x - size.x && screenPosition.x <= at.x && screenPosition.y >= at.y &&
                       screenPosition.y <= at.y + size.y;
    if (inBox) SetSide(left, true);
    if (rect && !engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPosition)) return;
  } else {
    // The background moves before the press below, so the stick is already under the finger when
    // PointerDown runs.
    background->transform()->setPosition(screenPosition);
    SetSide(left, true);
  }
  stick->PointerDown(left ? leftSideFingerID : rightSideFingerID, screenPosition);
}

bool DualJoystickTouchContoller::HandleTouchBegan(int finger, engine::Vector2 screenPosition) {
  const engine::Vector2 screen = ScreenSize();
  const int half = static_cast<int>(screen.x) / 2;
  // On a screen 1280 wide the half is 640: x 639 goes to the move stick, 641 to the right side,
  // and exactly 640 to neither.
  if (screenPosition.x < half) {
    // The height is tested before the division, so a zero height cannot divide. With `maxHeight`
    // 0.8 on a height of 720, a touch at y 600 (0.83) starts nothing, yet the frame's other new
    // touches are still routed.
    if (screen.y <= 0 || screenPosition.y / screen.y >= maxHeight) return true;
    leftSideFingerID = finger;
    ShowAt(true, screenPosition);
  } else if (screenPosition.x > half) {
    // While the first lesson locks the fire stick, only its jump button (once shown) takes a touch.
    const ITutorFireGate* gate = tutor.get();
    if (gate && gate->FireLocked()) {
      JumpTakes(finger, screenPosition);
      return false;
    }
    rightSideFingerID = finger;
    if (JumpTakes(finger, screenPosition)) return false;
    ShowAt(false, screenPosition);
  }
  return true;
}

bool DualJoystickTouchContoller::JumpTakes(int finger, engine::Vector2 screenPosition) {
  auto* jumpArea = jumpRect.get();
  // A jump button whose picture is switched off (a lesson that has not shown it yet) takes no touch.
  const engine::Graphic* picture = jumpArea ? jumpArea->GetComponent<engine::Graphic>() : nullptr;
  if (picture && !picture->enabled()) return false;
  if (!jumpArea || !jumpArea->gameObject()->activeInHierarchy() ||
      !engine::RectTransformUtility::RectangleContainsScreenPoint(jumpArea, screenPosition))
    return false;
  // A touch inside the area of a button that is not active and enabled is still taken, so it does
  // not start the aim stick, but nothing is pressed and no finger is remembered.
  if (ButtonCon::ButtonController* button = jumpButton.get(); button && button->isActiveAndEnabled()) {
    jumpFinger_ = finger;
    button->DownState();
  }
  return true;
}

void DualJoystickTouchContoller::HandleTouchMoved(int finger, engine::Vector2 screenPosition, engine::Vector2 delta) {
  // Both sticks get every move together with the finger id; no side is chosen here.
  if (LeftJoystick* left = leftJoystick.get()) left->PointerDrag(finger, screenPosition, delta);
  if (RightJoystick* right = rightJoystick.get()) right->PointerDrag(finger, screenPosition, delta);
}

void DualJoystickTouchContoller::HandleTouchEnded(int finger) {
  if (finger == leftSideFingerID) SetSide(true, leftJoystickAlwaysVisible);
  if (finger == rightSideFingerID) SetSide(false, rightJoystickAlwaysVisible);
  if (LeftJoystick* left = leftJoystick.get()) left->PointerUp(finger);
  if (RightJoystick* right = rightJoystick.get()) right->PointerUp(finger);
  // An empty optional never equals a finger id, so the button gets UpState only for the finger
  // that pressed it.
  if (jumpFinger_ == finger) {
    jumpFinger_.reset();
    if (ButtonCon::ButtonController* button = jumpButton.get()) button->UpState();
  }
}

void DualJoystickTouchContoller::Update() {
  if (blocker && blocker->activeInHierarchy()) return;
  const auto& touches = engine::Input::touches();
  if (touches.empty()) {
    auto restore = [this](bool left) {
      engine::Graphic* background = (left ? leftJoystickBackgroundImage : rightJoystickBackgroundImage).get();
      const bool flag = left ? leftJoystickAlwaysVisible : rightJoystickAlwaysVisible;
      // Only the background's state is compared with the flag, and SetSide then sets both images.
      // When they agree, an idle frame changes nothing.
      if (background && background->enabled() != flag) SetSide(left, flag);
    };
    restore(true);
    restore(false);
    return;
  }
  // A touch that begins on the jump button ends the frame's routing of new touches; moves and lifts
  // of the other fingers are still handed on, so that no stick stays held by a finger that is gone.
  bool routeNew = true;
  for (const engine::Touch& touch : touches) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        if (routeNew) routeNew = HandleTouchBegan(touch.fingerId, touch.position);
        break;
      case engine::TouchPhase::Moved:
        HandleTouchMoved(touch.fingerId, touch.position, touch.deltaPosition);
        break;
      case engine::TouchPhase::Ended:
      // A canceled touch is treated as a lift, so a touch the system takes away still releases its
      // stick or the button.
      case engine::TouchPhase::Canceled:
        HandleTouchEnded(touch.fingerId);
        break;
      case engine::TouchPhase::Stationary:
        break;
    }
  }
}

}  // namespace Brawler
