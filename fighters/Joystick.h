#pragma once
// An on-screen stick: a background image with a knob as its first child. A finger pressed on the
// background and dragged gives a direction of length up to 1; lifting the finger resets it. The stick
// takes the interface toolkit's pointer events on its background, and the touch controller hands it
// the touches it routes; a second delivery of the same finger's event changes nothing.
#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace engine {
class RectTransform;
}

namespace Brawler {

class JoystickFader;

class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IInitializePotentialDragHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
 public:
  /// The size the knob takes while pressed.
  static constexpr float kPressedKnobSize = 250.0f;

  engine::Ref<JoystickFader> fader;
  bool joystickStaysInFixedPosition = false;
  bool joystickStaysUnderPointer = false;
  float joystickHandleDistance = 4;
  engine::Ref<engine::Graphic> bgImage;
  engine::Ref<engine::Graphic> joystickKnobImage;
  engine::Vector2 inputVector;
  engine::Vector2 inputVectorNotReset;
  engine::Vector2 unNormalizedInput;
  /// The background's world corners at start.
  std::array<engine::Vector2, 4> fourCornersArray{};
  engine::Vector2 bgImageStartPosition;
  /// The view's corners in world space, refreshed while dragging.
  engine::Vector2 screenMin, screenMax;
  /// The knob's size at start.
  engine::Vector2 sizeDelta;
  /// Shown while pressed.
  engine::Ref<engine::Graphic> fixedKnob;

  template <class V>
  void Fields(V& v) {
    v("fader", fader);
    v("joystickStaysInFixedPosition", joystickStaysInFixedPosition);
    v("joystickStaysUnderPointer", joystickStaysUnderPointer);
    v("joystickHandleDistance", joystickHandleDistance);
    v("fixedKnob", fixedKnob);
  }

  void Start() override;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  /// Presses, drags and lifts by finger and screen position (what the touch controller hands on).
  void PointerDown(int finger, engine::Vector2 screenPosition);
  void PointerDrag(int finger, engine::Vector2 screenPosition, engine::Vector2 delta);
  void PointerUp(int finger);
  /// Lets go whatever presses it (the pointer-up step).
  void Release();

  virtual engine::Vector2 GetInputDirection() const { return inputVector; }
  engine::Vector2 GetInputDirNotReset() const { return inputVectorNotReset; }
  bool IsHeld() const { return finger_.has_value(); }
  engine::RectTransform* BackgroundRect() const;
  engine::RectTransform* KnobRect() const;
  /// Shows or hides the background and its knob.
  void SetVisible(bool visible);

 protected:
  virtual void OnPressed() {}
  virtual void OnReleased() {}

 private:
  void Drag(engine::Vector2 screenPosition, engine::Vector2 delta);
  void FollowFinger(engine::Vector2 screenPosition, engine::Vector2 delta);
  std::optional<int> finger_;
  bool started_ = false;
};

}  // namespace Brawler
