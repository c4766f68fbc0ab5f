#include "ui/MenuAnimations.h"

#include "foundation/AudioManager.h"
#include "foundation/Extensions.h"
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

void BannerAnimationHandler::Animate(int trigger) {
  if (useBannerAnimation) {
    if (animator) animator->SetTrigger(trigger);
    return;
  }
  if (animator) {
    if (useBoth) animator->SetTrigger(trigger);
    else animator->setEnabled(false);
  }
  if (SlideAnimation) {
    SlideAnimation->SetActive(false);
    if (AudioManager* audio = AudioManager::instance) audio->SlidePlane();
    SlideAnimation->SetActive(true);
  }
}

void BannerAnimationHandler::ActivateBanner() {
  for (const auto& go : gameObjects) Extensions::Hider(go.get(), {0, 0}, kScaleWait);
  SetInteractable(buttons, false);
  if (animator) Extensions::Hider(animator->gameObject(), {1, 1}, kScaleWait);
  Animate(Activate);
  isBannerActive = true;
}

void BannerAnimationHandler::DeactivateBanner() {
  Animate(Deactivate);
  for (const auto& go : gameObjects) Extensions::Hider(go.get(), {1, 1}, kScaleWait);
  if (animator) Extensions::Hider(animator->gameObject(), {0, 0}, kScaleWait);
  SetInteractable(buttons, true);
  isBannerActive = false;
}

void ButtonAnimationHandler::PressButtonAnimation() { ++presses; }

}  // namespace Brawler
