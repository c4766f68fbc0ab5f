#pragma once
// The aim-and-fire stick on the right half of the screen: below its dead zone it reports no
// direction, yet a press without a move still counts as pressed.
#include "fighters/Joystick.h"

namespace Brawler {

class GunPosition;

class RightJoystick : public Joystick {
 public:
  float deadZone = 0.1f;
  bool pressed = false;
  engine::Ref<GunPosition> localPlayer;

  template <class V>
  void Fields(V& v) {
    Joystick::Fields(v);
    v("deadZone", deadZone);
  }

  engine::Vector2 GetInputDirection() const override;
  engine::Vector2 GetInputDirNotReset() const { return inputVectorNotReset; }
  bool IsPressed() const { return pressed; }
  /// Takes the gun holder of the local player's fighter.
  void SetLocalPlayer();

 protected:
  void OnPressed() override { pressed = true; }
  void OnReleased() override { pressed = false; }
};

}  // namespace Brawler
