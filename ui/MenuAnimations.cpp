#include "ui/MenuAnimations.h"

#include "platform/ui/Tweens.h"

namespace Brawler {

namespace {
void SetInteractable(const std::vector<engine::Ref<engine::Button>>& buttons, bool value) {
  for (const auto& button : buttons)
    if (button) button->setInteractable(value);
}
}  // namespace

void StoreAnimationHandler::ActivateStore() {
  if (isActive) return;
  isActive = true;
  SetInteractable(buttons, false);
  if (holder) holder->SetActive(false);
  if (storeHolder) storeHolder->SetActive(true);
}

void StoreAnimationHandler::DeactivateStore() {
  if (!isActive) return;
  isActive = false;
  SetInteractable(buttons, true);
  if (storeHolder) storeHolder->SetActive(false);
  if (holder) holder->SetActive(true);
}

void ButtonAnimationHandler::PressButtonAnimation() { ++presses; }

}  // namespace Brawler
