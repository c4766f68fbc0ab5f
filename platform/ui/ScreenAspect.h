#pragma once
// The three shapes of screen the interface adapts to, from a = width / height:
//   tablet      4/3 <= a < 16/9
//   wide       16/9 <= a < 7/3
//   ultra-wide  every other a (wider than 7:3, and narrower than 4:3 as well).
#include "platform/core/Math.h"

namespace engine {

enum class AspectClass { Tablet = 0, Wide = 1, UltraWide = 2 };

class ScreenAspect {
 public:
  static constexpr float kTablet = 4.0f / 3.0f;
  static constexpr float kWide = 16.0f / 9.0f;
  static constexpr float kUltraWide = 7.0f / 3.0f;

  /// The screen's width / height now (1 for an empty screen).
  static float GetAspect();
  static AspectClass ClassOf(float aspect);
  static AspectClass ClassOf(Vector2 screen);
  /// The class of the screen now.
  static AspectClass Current() { return ClassOf(GetAspect()); }
  /// One of three values by the current class.
  template <class T>
  static const T& Pick(const T& tablet, const T& wide, const T& ultraWide) {
    switch (Current()) {
      case AspectClass::Tablet:
        return tablet;
      case AspectClass::Wide:
        return wide;
      default:
        return ultraWide;
    }
  }
};

}  // namespace engine
