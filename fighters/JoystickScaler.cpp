/*
 * Sets square sizes from the screen width: 1280 with scale 5 gives 256 for the big rectangles and
 * 128 for the handles.
 */
#include "fighters/JoystickScaler.h"

#include "platform/ui/UiModule.h"

namespace Brawler {

void JoystickScaler::Scale() {
  if (scale <= 0) return;
  const engine::UiModule* ui = engine::UiModule::Find();
  const float width = ui ? ui->screenSize().x : 1280.0f;
  const float side = width / scale;
  for (const auto& rect : bigRects)
    if (rect) rect->setSizeDelta({side, side});
  for (const auto& rect : handles)
    if (rect) rect->setSizeDelta({side / 2, side / 2});
}

}  // namespace Brawler
