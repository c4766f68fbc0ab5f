/*
 * Moves the menu's parts and keeps the flags that tell which of them is showing. Side buttons
 * glide between two x positions taken from the side-panel controller, the store swaps places with
 * the main view, and the banner uses a trigger, a slide object or both. The flags change within
 * the call and do not wait for the motion to end.
 */
#include "ui/MenuAnimations.h"

#include "foundation/AudioManager.h"
#include "foundation/Extensions.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"
#include "ui/GameSettingsMenu.h"

namespace Brawler {

namespace {
void SetInteractable(const std::vector<engine::Ref<engine::Button>>& buttons, bool value) {
  for (const auto& button : buttons)
    if (button) button->setInteractable(value);
}
}  // namespace

void SideButtonsAnimatorHandler::SetSettings(engine::AnimatedLayout* element, GameSettingsMenu* menu) {
  sButton = element;
  gameMenu = menu;
}

void SideButtonsAnimatorHandler::SlideIn() { Slide(true); }
void SideButtonsAnimatorHandler::SlideOut() { Slide(false); }

void SideButtonsAnimatorHandler::Slide(bool in) {
  // Recorded even when there is no element to move, so the flag tells the last request.
  isOnPos = in;
  engine::AnimatedLayout* button = sButton.get();
  GameSettingsMenu* side = gameMenu.get();
  if (!button || !side || !button->rectTransform()) return;
  // Drops a slide still under way, so that two moves do not pull the button to different places.
  button->CancelAnimations();
  const float width = button->rectTransform()->rect().width;
  // With a start of 20, a width of 100 and an offset of 10, the hidden position is 20 - 100 - 10 =
  // -90.
  const float x = in ? side->startButX : side->startButX - width - side->GetWidthOffset();
  button->MoveXTo(x, side->hideAnimTime);
}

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

// With useBannerAnimation the trigger does all the work. Otherwise the slide object plays, and
// useBoth decides whether the animator is triggered beside it or switched off.
void BannerAnimationHandler::Animate(int trigger) {
  if (useBannerAnimation) {
    if (animator) animator->SetTrigger(trigger);
    return;
  }
  if (animator) {
    if (useBoth)
      animator->SetTrigger(trigger);
    else
      animator->setEnabled(false);
  }
  if (SlideAnimation) {
    // Switching it off first makes the next line a real activation even if it was left on by the
    // previous run.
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
