/*
 * Turns a held finger into a direction of length up to 1 and moves the knob, and on a floating
 * stick the background, to match. Toolkit events and direct calls meet in PointerDown, PointerDrag
 * and PointerUp, where finger_ decides which touch counts. Press and drag both go through Drag,
 * which writes the vectors. Release restores the background position and knob size that Start
 * captured, so Start has to run before a press changes them.
 */
#include "fighters/Joystick.h"

#include <algorithm>

#include "fighters/JoystickFader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace Brawler {

void Joystick::Start() {
  // PointerDown calls this too, since a press may come before the engine's own call; without the
  // flag a later run would capture the pressed knob size as the resting one.
  if (started_) return;
  started_ = true;
  if (!bgImage) bgImage = GetComponent<engine::Graphic>();
  if (!bgImage) engine::Log::Error("There is no joystick image attached to this script.");
  if (!joystickKnobImage && transform()->childCount() > 0)
    joystickKnobImage = transform()->GetChild(0)->gameObject()->GetComponent<engine::Graphic>();
  if (!joystickKnobImage) engine::Log::Error("There is no joystick handle image attached to this script.");
  if (engine::RectTransform* bg = BackgroundRect()) {
    fourCornersArray = bg->GetWorldCorners();
    bgImageStartPosition = bg->anchoredPosition();
  }
  if (engine::RectTransform* knob = KnobRect()) sizeDelta = knob->sizeDelta();
  if (fixedKnob) fixedKnob->setEnabled(false);
}

engine::RectTransform* Joystick::BackgroundRect() const {
  return bgImage ? dynamic_cast<engine::RectTransform*>(bgImage->transform())
                 : dynamic_cast<engine::RectTransform*>(transform());
}

engine::RectTransform* Joystick::KnobRect() const {
  return joystickKnobImage ? dynamic_cast<engine::RectTransform*>(joystickKnobImage->transform()) : nullptr;
}

void Joystick::SetVisible(bool visible) {
  if (bgImage) bgImage->setEnabled(visible);
  if (joystickKnobImage) joystickKnobImage->setEnabled(visible);
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) {
  PointerDown(eventData.pointerId, eventData.position);
}

void Joystick::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
  eventData.useDragThreshold = false;  // the knob follows the finger from the first pixel
}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
  PointerDrag(eventData.pointerId, eventData.position, eventData.delta);
}

void Joystick::OnPointerUp(engine::PointerEventData& eventData) { PointerUp(eventData.pointerId); }

void Joystick::PointerDown(int finger, engine::Vector2 screenPosition) {
  if (finger_) return;  // already held (by this finger or another)
  Start();
  finger_ = finger;
  if (JoystickFader* f = fader.get()) f->SetPressed();
  // A press counts as a drag without movement, so the stick points at the finger at once.
  Drag(screenPosition, {});
  if (engine::RectTransform* knob = KnobRect()) knob->setSizeDelta({kPressedKnobSize, kPressedKnobSize});
  if (fixedKnob) fixedKnob->setEnabled(true);
  OnPressed();
}

void Joystick::PointerDrag(int finger, engine::Vector2 screenPosition, engine::Vector2 delta) {
  // An empty finger_ equals no id, so a drag without a press is ignored just like one from a
  // second finger.
  if (finger_ != finger) return;
  Drag(screenPosition, delta);
}

void Joystick::PointerUp(int finger) {
  // Release empties finger_, so a repeated lift of the same finger stops here and OnReleased
  // doesn't run twice.
  if (finger_ != finger) return;
  Release();
}

void Joystick::Release() {
  finger_.reset();
  inputVector = {};
  if (engine::RectTransform* knob = KnobRect()) {
    knob->setAnchoredPosition({});
    knob->setSizeDelta(sizeDelta);
  }
  // Before Start the saved position is still zero, and restoring it would move the background off
  // its place.
  if (engine::RectTransform* bg = BackgroundRect(); bg && started_) bg->setAnchoredPosition(bgImageStartPosition);
  if (JoystickFader* f = fader.get()) f->FadeIn();
  if (fixedKnob) fixedKnob->setEnabled(false);
  OnReleased();
}

void Joystick::Drag(engine::Vector2 screenPosition, engine::Vector2 delta) {
  engine::RectTransform* bg = BackgroundRect();
  if (!bg) return;
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(bg, screenPosition, local)) return;
  const engine::Rect area = bg->rect();
  if (area.width <= 0 || area.height <= 0) return;
  // The local point is relative to the pivot; shift it so that the rectangle's centre is the origin.
  const engine::Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
  local = local - centre;
  // The background's edges lie at -1 and 1: on a width of 200, a point 50 right of the centre
  // gives 0.5, and one 150 right gives 1.5, which the next line cuts to 1.
  unNormalizedInput = {local.x / area.width * 2.0f, local.y / area.height * 2.0f};
  inputVector = unNormalizedInput.magnitude() > 1.0f ? unNormalizedInput.normalized() : unNormalizedInput;
  // Release leaves this copy alone, so the last direction can still be read after the finger
  // lifts.
  inputVectorNotReset = inputVector;
  if (engine::RectTransform* knob = KnobRect()) {
    // The divisor applies to the full width: with 4 and a width of 200, full deflection puts the
    // knob 50 from the centre. Zero is replaced to avoid dividing by it.
    const float distance = joystickHandleDistance != 0 ? joystickHandleDistance : 1.0f;
    knob->setAnchoredPosition({inputVector.x * area.width / distance, inputVector.y * area.height / distance});
  }
  // The two lengths differ only when the direction was shortened, so the background follows only a
  // finger that has left the unit circle.
  if (!joystickStaysInFixedPosition && !joystickStaysUnderPointer &&
      unNormalizedInput.magnitude() > inputVector.magnitude())
    FollowFinger(screenPosition, delta);
}

void Joystick::FollowFinger(engine::Vector2 screenPosition, engine::Vector2 delta) {
  engine::RectTransform* bg = BackgroundRect();
  const engine::UiModule* ui = engine::UiModule::Find();
  const engine::Vector2 screen = ui ? ui->screenSize() : engine::Vector2{1280, 720};
  screenMin = {0, 0};
  screenMax = screen;
  const engine::Vector2 clamped{std::clamp(screenPosition.x, 0.0f, screen.x),
                                std::clamp(screenPosition.y, 0.0f, screen.y)};
  // Takes off the part of the finger's position beyond the screen: at x 1290 on a 1280 screen, a
  // delta of 15 moves the background by 5.
  const engine::Vector2 movement = delta - (screenPosition - clamped);
  const engine::Rect area = bg->rect();
  const engine::Transform* parent = bg->parent();
  const engine::Vector2 parentScale = parent ? parent->lossyScale() : engine::Vector2{1, 1};
  const float halfW = area.width * 0.5f * std::abs(parentScale.x);
  const float halfH = area.height * 0.5f * std::abs(parentScale.y);
  engine::Vector2 next = bg->position() + movement;
  // std::clamp needs a low bound no greater than the high one; the max ensures this when the
  // background is wider than the screen.
  next.x = std::clamp(next.x, screenMin.x + halfW, std::max(screenMin.x + halfW, screenMax.x - halfW));
  next.y = std::clamp(next.y, screenMin.y + halfH, std::max(screenMin.y + halfH, screenMax.y - halfH));
  bg->setPosition(next);
}

}  // namespace Brawler
