/*
 * Sorts screens into aspect classes by width over height, using the interface module's screen size
 * for the current one.
 */
#include "platform/ui/ScreenAspect.h"

#include "platform/ui/UiModule.h"

namespace engine {

float ScreenAspect::GetAspect() {
  const Vector2 screen = UiModule::Get().screenSize();
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

AspectClass ScreenAspect::ClassOf(float a) {
  if (a >= kTablet && a < kWide) return AspectClass::Tablet;
  if (a >= kWide && a < kUltraWide) return AspectClass::Wide;
  return AspectClass::UltraWide;
}

// A screen without height counts as 1.0, which is below 4/3 and so comes out as ultra-wide.
AspectClass ScreenAspect::ClassOf(Vector2 screen) {
  return ClassOf(screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f);
}

}  // namespace engine
