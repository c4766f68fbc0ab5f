#pragma once
// The touch controls as an object template ("TouchControls"): a screen canvas with the move stick at
// the bottom left, the aim stick at the bottom right, the jump button above it, the two-stick touch
// controller and the layout selector.
#include <string>

#include "platform/core/Math.h"

namespace Brawler {

class TouchControls {
 public:
  static constexpr const char* kTemplateName = "TouchControls";
  /// The canvas is laid out for a 1280 x 720 screen and scales with the screen as the match's
  /// head-up display and battle panels do (the mean of the width and height ratios).
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;
  static constexpr float kMatchWidthOrHeight = 0.5f;
  /// Where the parts sit, in canvas units.
  static constexpr float kStickSize = 240.0f;
  /// The knob's picture is a disc of under half its width inside a clear margin, so that the pressed
  /// knob's large rectangle draws a small disc that hides nothing of the fight.
  static constexpr float kKnobSize = 160.0f;
  static constexpr float kStickInset = 220.0f;
  static constexpr float kJumpSize = 150.0f;
  static constexpr float kJumpInsetX = 150.0f;
  static constexpr float kJumpInsetY = 430.0f;
  static constexpr const char* kDiscSprite = "sprites/Fighters/StickDisc.png";
  static constexpr const char* kRingSprite = "sprites/Fighters/StickRing.png";
  static constexpr const char* kKnobSprite = "sprites/Fighters/StickKnob.png";

  /// The canvas's scale (screen pixels per canvas unit) on a screen of that size.
  static float ScaleFor(engine::Vector2 screenSize);
  /// The sticks' centres at rest in screen pixels (bottom-left origin) on a screen of that size.
  static engine::Vector2 MoveStickAt(engine::Vector2 screenSize);
  static engine::Vector2 AimStickAt(engine::Vector2 screenSize);

  /// Registers the template builder.
  static void Register();
};

}  // namespace Brawler
