#pragma once
// Routes the touches of each frame to the two sticks: a touch that begins on the left half (below
// `maxHeight`) drives the move stick, one on the right half the aim stick, one on the jump button the
// button. Sticks that do not stay in a fixed place jump to where the finger came down.
#include <optional>

#include "fighters/ITutorFireGate.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Brawler {

class LeftJoystick;
class RightJoystick;
namespace ButtonCon {
class ButtonController;
}

class DualJoystickTouchContoller : public engine::Component {
 public:
  /// When set, the controller never changes the visibility of the stick images.
  bool tutorial = false;
  engine::Ref<ButtonCon::ButtonController> jumpButton;
  engine::Ref<engine::Graphic> leftJoystickBackgroundImage;
  engine::Ref<engine::Graphic> rightJoystickBackgroundImage;
  bool leftJoystickAlwaysVisible = true;
  bool rightJoystickAlwaysVisible = true;
  engine::Ref<engine::Graphic> leftJoystickHandleImage;
  engine::Ref<engine::Graphic> rightJoystickHandleImage;
  engine::Ref<LeftJoystick> leftJoystick;
  engine::Ref<RightJoystick> rightJoystick;
  int leftSideFingerID = -1;
  int rightSideFingerID = -1;
  engine::Ref<engine::Graphic> leftChildImage;
  engine::Ref<engine::Graphic> rightChildImage;
  /// Highest viewport height (0 bottom, 1 top) at which a touch may start the move stick.
  float maxHeight = 1.0f;
  engine::Ref<engine::RectTransform> jumpRect;
  /// While active in the hierarchy, touches are ignored.
  engine::Ref<engine::GameObject> blocker;
  /// The first lesson's controls hint: while it locks the fire stick, right-half touches go nowhere.
  engine::Ref<ITutorFireGate> tutor;

  template <class V>
  void Fields(V& v) {
    v("tutorial", tutorial);
    v("jumpButton", jumpButton);
    v("leftJoystickBackgroundImage", leftJoystickBackgroundImage);
    v("rightJoystickBackgroundImage", rightJoystickBackgroundImage);
    v("leftJoystickAlwaysVisible", leftJoystickAlwaysVisible);
    v("rightJoystickAlwaysVisible", rightJoystickAlwaysVisible);
    v("maxHeight", maxHeight);
    v("jumpRect", jumpRect);
    v("blocker", blocker);
    v("tutor", tutor);
  }

  static DualJoystickTouchContoller* Instance();

  /// Before the sticks' readers and the button, so that a touch counts in the frame it came down.
  int ExecutionOrder() const override { return -200; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Sets the four stick images to their sides' always-visible flags (unless `tutorial`).
  void SetJoystickVisible();

  /// Handles one touch (what Update does for each touch of the frame); false when the frame's
  /// processing ends at this touch.
  bool HandleTouchBegan(int finger, engine::Vector2 screenPosition);
  void HandleTouchMoved(int finger, engine::Vector2 screenPosition, engine::Vector2 delta);
  void HandleTouchEnded(int finger);

 private:
  /// A touch that begins on the jump button presses it (true).
  bool JumpTakes(int finger, engine::Vector2 screenPosition);
  void SetSide(bool left, bool visible);
  void ShowAt(bool left, engine::Vector2 screenPosition);
  static inline DualJoystickTouchContoller* instance_ = nullptr;
  std::optional<int> jumpFinger_;
};

}  // namespace Brawler
