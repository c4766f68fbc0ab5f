#pragma once
// The match scene's control layout: applies the layout chosen in the player profile to the touch
// controller and the two sticks (two frames after the scene starts, and whenever the settings or the
// tutorial change it).
#include <string>
#include <vector>

#include "foundation/InputType.h"
#include "platform/core/Component.h"
#include "platform/core/KeptSearch.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class UiImage;
}

namespace Brawler {

class GunPosition;

class DualJoystickTouchContoller;
class LeftJoystick;
class RightJoystick;
namespace HealthSystem {
class Health;
}

/// The aim stick's looks: its knob as a fist without a gun and as a crosshair with one.
struct InputImages {
  std::string fist;
  std::string aim;
  std::string fire;
  std::string fistButton;
};

class InputSelector : public engine::Component {
 public:
  InputImages images;
  float touchHeightMax = 0.8f;
  float filledAlpha = 0.6f;
  float semiTransparentAlpha = 0.3f;
  InputType inputType = InputType::fixedJoysticks;
  engine::Ref<DualJoystickTouchContoller> dualController;
  engine::Ref<RightJoystick> rightJoystick;
  engine::Ref<LeftJoystick> leftJoystick;
  engine::Ref<engine::RectTransform> rightRect;
  engine::Ref<engine::RectTransform> leftRect;
  engine::Ref<engine::GameObject> rightJoyObj;
  engine::Ref<engine::GameObject> leftJoyObj;
  engine::Ref<engine::GameObject> rightSideButObj;
  engine::Ref<engine::GameObject> jumpButton;
  engine::Ref<engine::GameObject> sideButtons;
  engine::Vector2 leftStartPos;
  engine::Vector2 rightStartPos;
  std::vector<engine::Graphic*> leftJoyImages;
  std::vector<engine::Graphic*> rightJoyImages;
  std::vector<engine::Ref<engine::Graphic>> sideButImages;
  /// The local fighter (set by the match start).
  engine::Ref<HealthSystem::Health> pl;

  template <class V>
  void Fields(V& v) {
    v("fist", images.fist);
    v("aim", images.aim);
    v("fire", images.fire);
    v("fistButton", images.fistButton);
    v("touchHeightMax", touchHeightMax);
    v("filledAlpha", filledAlpha);
    v("semiTransparentAlpha", semiTransparentAlpha);
    v("dualController", dualController);
    v("rightJoystick", rightJoystick);
    v("leftJoystick", leftJoystick);
    v("rightRect", rightRect);
    v("leftRect", leftRect);
    v("rightJoyObj", rightJoyObj);
    v("leftJoyObj", leftJoyObj);
    v("rightSideButObj", rightSideButObj);
    v("jumpButton", jumpButton);
    v("sideButtons", sideButtons);
    v("sideButImages", sideButImages);
  }

  void Awake() override;
  void Start() override;
  /// Shows the fist or the crosshair on the aim stick's knob.
  void Update() override;

  /// Applies the profile's layout.
  void SetInput();
  /// Applies a layout; the two that are not live (moveAndShoot, joyAndButs) act as joystJump.
  void SetInput(InputType layout);

  /// The profile's layout (fixedJoysticks without a profile).
  static InputType ProfileLayout();
  /// The layout a stored layout acts as.
  static InputType LiveLayout(InputType stored);

 private:
  engine::Routine StartRoutine();
  void FilledAlpha();

  engine::KeptComponent<GunPosition> holder_;  // the local fighter's, asked each frame
  /// The aim stick's knob as an image, or null when it is none.
  engine::UiImage* KnobImage(engine::Graphic* knob);
  engine::Ref<engine::Graphic> knobSeen_;
  engine::UiImage* knobImage_ = nullptr;
};

}  // namespace Brawler
