#pragma once
// What the player's fighter and its gun holder read of the touch controls: the move stick, the aim
// stick, the jump (button or stick pushed up, by layout) and the arrow and space keys. While
// `disableControls` is set every answer is neutral.
#include "foundation/InputType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Brawler {
class InputSelector;
}

namespace Brawler::Managers {

class InputManager : public engine::Component {
 public:
  engine::Ref<InputSelector> selector;
  bool disableControls = false;

  template <class V>
  void Fields(V& v) {
    v("disableControls", disableControls);
  }

  void Start() override;

  engine::Vector2 GetJoystickMovement() const;
  float GetHorizontalMovement() const { return GetJoystickMovement().x; }
  bool MoveToTheRight() const;
  bool MoveToTheLeft() const;
  bool Jump() const;
  engine::Vector2 GunJoystick() const;
  /// Whether the aim stick is held (moved or not).
  bool GunJoystickPressed() const;
  bool FirePressed() const { return false; }
  bool IsEditor() const { return false; }
  /// The layout the jump reads: the selector's last applied one, else the profile's.
  InputType Layout() const;

  /// A stick pushed up this far, within the band, jumps in the layouts without a jump button.
  static constexpr float kStickJumpY = 0.4f;
  static constexpr float kStickJumpBandX = 0.5f;
  static bool StickJumps(engine::Vector2 move) {
    return move.y > kStickJumpY && move.x >= -kStickJumpBandX && move.x <= kStickJumpBandX;
  }
};

}  // namespace Brawler::Managers
