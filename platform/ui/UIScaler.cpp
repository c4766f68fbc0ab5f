/*
 * Applies the sprites, offsets and sizes chosen for the current screen shape, through
 * ScreenAspect, to objects already in the scene.
 */
#include "platform/ui/UIScaler.h"

#include "platform/ui/ScreenAspect.h"

namespace engine {

const std::string& Sprites::ForCurrent() const { return ScreenAspect::Pick(tab, wide, ultraWide); }

void UIScaler::Start() {
  for (const UI& ui : userInterfaces) {
    if (!ui.useScaling) continue;
    Transform* holder = ui.image.empty() || ui.image == "." ? transform() : transform()->Find(ui.image);
    if (auto* image = holder ? holder->gameObject()->GetComponent<UiImage>() : nullptr)
      image->setSpritePath(GetSpriteForCurrent(ui));
  }
  // What follows is for tablets; the sprites above are set on all shapes.
  if (ScreenAspect::Current() != AspectClass::Tablet) return;
  for (const auto& button : menuButtons)
    if (button) button->setAnchoredPosition(button->anchoredPosition() + Vector2{menuButtonsIPadXOffset, 0});
}

void ScreenFormatUI::Awake() {
  if (tablet && ScreenAspect::Current() == AspectClass::Tablet) tablet->SetActive(true);
}

void UpgradesScale::Start() {
  if (grid && ScreenAspect::Current() == AspectClass::Tablet) grid->cellSize = {grid->cellSize.x, tabletHeight};
}

void BackgroundChecker::CheckAndSet() {
  if (controlledImage) controlledImage->setSpritePath(ScreenAspect::Pick(TabletSprite, WideSprite, UltraWideSprite));
}

}  // namespace engine
