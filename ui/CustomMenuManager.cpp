/*
 * Drives the guided menu's overlay from the step stored in the profile. Claim raises and saves the
 * step, then a short coroutine hands it to SetUp, which acts on steps 2 and 4. Blockers and arrows
 * switch at once, but button locks go through LockButtons and apply after a wait, so the two can
 * differ for up to a second. Report passes on the combined state after each of these changes.
 */
#include "ui/CustomMenuManager.h"

#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "tutorial/TutorialReport.h"
#include "ui/Menu.h"

namespace CustomMenu {

using Brawler::PlayerGlobalSettings;

CustomMenuManager* CustomMenuManager::Find() { return engine::FindObjectOfType<CustomMenuManager>(); }

void CustomMenuManager::Awake() {
  // The locks point into this object's own vectors, so they hold only while it stays in place.
  rewardsLock_.buttons = &buttonsForRerwards;
  shopLock_.buttons = &buttonsForShop;
  // Only an empty slot is taken, and OnDestroy clears it only if it still names this guide.
  if (Brawler::Menu* menu = Brawler::Menu::Find(); menu && !menu->guidedMenu) menu->guidedMenu = this;
  Report();
}

void CustomMenuManager::OnDestroy() {
  if (Brawler::Menu* menu = Brawler::Menu::Find(); menu && menu->guidedMenu == this) menu->guidedMenu = nullptr;
}

// Step 3 becomes 4 and a further claim does nothing. The step is saved before the delayed set-up,
// so it is kept even if the scene ends first.
void CustomMenuManager::Claim() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->customMenu > 3) return;
  profile->customMenu += 1;
  profile->SaveToDefaultPath();
  StartCoroutine(SetUpLater());
}

engine::Routine CustomMenuManager::SetUpLater() {
  co_await engine::Seconds(kSetUpDelay);
  // The step is read after the wait, so what gets set up is the step the profile holds by then.
  if (const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) SetUp(profile->customMenu);
}

void CustomMenuManager::SetUp(int step) {
  if (step == 2) {
    if (arrowSMBuyAndPlay) arrowSMBuyAndPlay->gameObject()->SetActive(true);
    TurnForShopOn();
    if (Brawler::Menu* menu = Brawler::Menu::Find()) menu->CharStore(1);
  } else if (step == 4) {
    Turn(false);
  }
}

void CustomMenuManager::Turn(bool isOn) {
  if (blocker) blocker->SetActive(isOn);
  if (ArrowBonus) ArrowBonus->SetActive(isOn);
  LockButtons(rewardsLock_, isOn);
  Report();
}

void CustomMenuManager::TurnClaim(bool daily, bool isOn) {
  if (daily) {
    if (dailyClaimArrow) dailyClaimArrow->SetActive(isOn);
    return;
  }
  if (rouletteClaimArrow1) rouletteClaimArrow1->SetActive(isOn);
  if (rouletteClaimArrow2) rouletteClaimArrow2->SetActive(isOn);
}

void CustomMenuManager::TurnForShopOn() {
  if (ShopBlocker) ShopBlocker->SetActive(true);
  LockButtons(shopLock_, true);
  Report();
}

void CustomMenuManager::TurnForShopOff() {
  if (ShopBlocker) ShopBlocker->SetActive(false);
  LockButtons(shopLock_, false);
  Report();
}

void CustomMenuManager::SetDowndArrowSM(float ValueToSet) {
  if (!arrowSMBuyAndPlay) return;
  engine::Vector2 at = arrowSMBuyAndPlay->anchoredPosition();
  at.y = ValueToSet;
  arrowSMBuyAndPlay->setAnchoredPosition(at);
}

void CustomMenuManager::LockButtons(Lock& lock, bool isOn) {
  // Covers a call made before Awake has tied the lists.
  if (!lock.buttons) lock.buttons = &lock == &rewardsLock_ ? &buttonsForRerwards : &buttonsForShop;
  // The last call wins: an unlock still waiting would otherwise undo a later lock.
  if (lock.pendingSet) StopCoroutine(lock.pending);
  lock.pendingSet = true;
  lock.pending = StartCoroutine(LockRoutine(&lock, isOn));
}

engine::Routine CustomMenuManager::LockRoutine(Lock* lock, bool isOn) {
  if (isOn)
    co_await engine::NextFixedStep();
  else
    co_await engine::Seconds(kUnlockDelay);
  // Cleared before the buttons change, so that a later call does not try to stop a routine that
  // has already finished waiting.
  lock->pendingSet = false;
  std::vector<engine::Ref<engine::Button>>& buttons = *lock->buttons;
  for (engine::Ref<engine::Button>& button : buttons)
    if (button) button->setInteractable(!isOn);
  // The list's first button speaks for the shared backgrounds: locked gives notInterAlpha (0.5 by
  // default), unlocked gives 1. With no first button the backgrounds keep their alpha.
  const engine::Button* first = buttons.empty() ? nullptr : buttons.front().get();
  if (!first) {
    Report();
    co_return;
  }
  const float alpha = first->interactable() ? 1.0f : notInterAlpha;
  for (engine::Ref<engine::UiImage>& image : buttonsBG) {
    if (!image) continue;
    engine::Color c = image->color();
    c.a = alpha;
    image->setColor(c);
  }
  Report();
}

// One locked button is enough; an empty list counts as unlocked.
bool CustomMenuManager::RewardsLocked() const {
  for (const engine::Ref<engine::Button>& b : buttonsForRerwards)
    if (b && !b->interactable()) return true;
  return false;
}

bool CustomMenuManager::ShopLocked() const {
  for (const engine::Ref<engine::Button>& b : buttonsForShop)
    if (b && !b->interactable()) return true;
  return false;
}

void CustomMenuManager::Report() const {
  Brawler::Tutorial::TutorialReport::GuideState(
      blocker && blocker->activeSelf(), ShopBlocker && ShopBlocker->activeSelf(), RewardsLocked(), ShopLocked());
}

}  // namespace CustomMenu
