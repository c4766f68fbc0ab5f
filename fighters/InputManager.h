#pragma once
// What the player's fighter and its gun holder read of the touch controls: the move stick, the aim
// stick, the jump (button or stick pushed up, by layout) and the arrow and space keys. While
// `disableControls` is set every answer is neutral.
//
// The fighter reads one value of it per physics step (TakeStep) and its gun holder the same value
// each frame (Current). The value is sampled from the touch controls and keys once a frame, after
// the controls' own update and before the fighters', or filled in by whoever drives the fighter
// instead (a bot: Fill).
#include "foundation/InputType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Brawler {
class InputSelector;
}

namespace Brawler::Managers {

/// One frame's or one step's input of a fighter.
struct FighterInput {
  engine::Vector2 move;  // the move stick
  bool left = false;     // moving left: the stick or the left arrow key
  bool right = false;    // moving right: the stick or the right arrow key
  bool jump = false;     // a jump asked for
  engine::Vector2 aim;   // the aim stick
  bool aimHeld = false;  // the aim stick is held (moved or not)
};

class InputManager : public engine::Component {
 public:
  engine::Ref<InputSelector> selector;
  bool disableControls = false;

  template <class V>
  void Fields(V& v) {
    v("disableControls", disableControls);
  }

  void Start() override;
  /// After the touch controls, before the fighters and their gun holders.
  int ExecutionOrder() const override { return -50; }
  /// Samples the frame's input; a jump is kept until a physics step takes it.
  void Update() override;

  /// This frame's input: the filled-in value, else the touch controls and keys as sampled.
  const FighterInput& Current() const { return current; }
  /// The input of one physics step: this frame's, with a jump asked for since the last step handed
  /// over once.
  FighterInput TakeStep();
  /// Drives the fighter with `value` instead of the touch controls, until Release.
  void Fill(const FighterInput& value);
  void Release() { filled = false; }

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

 private:
  /// The touch controls and keys as they are now.
  FighterInput Sample() const;
  FighterInput current;
  bool filled = false;
  bool jumpKept = false;
};

}  // namespace Brawler::Managers
