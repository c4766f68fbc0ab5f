/*
 * Runs the lessons built on tip boxes, the gun, the control layout and the results screen. BoxAnim
 * stops time while its tip is open and lets it run again once the tip has closed; TutorControls
 * stores a layout choice and then closes the BoxAnim on its own object. Other scripts here wait
 * for an event or poll the local player, and several report progress through SendStep or
 * SendStepNumber.
 */
#include "tutorial/TipLessons.h"

#include "fighters/GunPosition.h"
#include "fighters/InputManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "hazards/OnOffButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "progression/UpgradesMenu.h"
#include "tutorial/TutorialReport.h"
#include "tutorial/TutorialSteps.h"

namespace Brawler::Tutorial {

// --- Tip box ---

void BoxAnim::Start() {
  if (hideButton) hideButton->onClick.SetListener([this] { Hide(); });
  if (InScene(kTutorial31)) SendStep(Step::Start_Tutorial_Level_03);
  if (InScene(kTutorial32)) SendStepNumber(20);
  if (!useTrigger) Invoke("Show", delay + 1, [this] { Show(); });
}

void BoxAnim::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!useTrigger || showed || !other || !OnFighterBodyLayer(other->gameObject())) return;
  // Set before showing, so a second body or a return to the trigger can't open the tip again.
  showed = true;
  if (toDisable) toDisable->SetActive(false);
  Show();
}

void BoxAnim::Show() {
  // The pause leaves the physics step alone; the tip's own animations run on real time.
  engine::Time::SetTimeScale(0);
  shown_ = true;
  TutorialReport::TipShown(gameObject()->name());
  if (bg) {
    bg->gameObject()->SetActive(true);
    bg->unscaledTime = true;
    bg->setColor({1, 1, 1, 0});
    bg->ColorTo({1, 1, 1, 1}, kAnimTime);
  }
  if (panel) {
    panel->gameObject()->SetActive(true);
    panel->unscaledTime = true;
    panel->transform()->setLocalScale({0, 0});
    panel->ScaleTo(1.0f, kAnimTime);
  }
}

void BoxAnim::Hide() {
  if (bg) {
    bg->CancelAnimations();
    // The callback keeps its own reference, so it needs nothing from this box and skips a
    // background that is gone by then.
    engine::Ref<engine::AnimatedLayout> back = bg;
    bg->ColorTo({1, 1, 1, 0}, kAnimTime).OnComplete([back] {
      if (engine::AnimatedLayout* b = back.get()) b->gameObject()->SetActive(false);
    });
  }
  engine::Ref<BoxAnim> self(this);
  // Closing ends here, after the panel has shrunk: Hide leaves time stopped for those 0.15 s, and
  // only then clears the open tip and reports the step. The box is looked up again because it may
  // be gone when the animation completes.
  auto finish = [self] {
    BoxAnim* box = self.get();
    if (!box) return;
    if (box->panel) box->panel->gameObject()->SetActive(false);
    engine::Time::SetTimeScale(1);
    box->shown_ = false;
    TutorialReport::TipShown("");
    SendStep(Step::Close_Tip_Disarm);
  };
  if (!panel) {
    finish();
    return;
  }
  panel->CancelAnimations();
  panel->ScaleTo(0.0f, kAnimTime).OnComplete(finish);
}

void BoxAnimReset::ResetAnims() {
  for (engine::Ref<engine::Animator>& animator : animators)
    if (animator) animator->SetTrigger("start");
}

// --- Disarm lesson ---

void DisarmText::Update() {
  // Looked up each frame until found, since the local player may not exist yet.
  if (!pl && Person::Player::LocalPlayerInstance)
    pl = Person::Player::LocalPlayerInstance->GetComponent<Person::Player>();
  if (!pl || !pl->gunPos || !pl->gunPos->hasGun) return;
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void AfterPunchDrop::Start() {
  gun_ = GetComponent<Weapons::GunController>();
  if (!gun_) return;
  // Stop runs inside the callback, so only the first drop sends the step.
  listener_ = gun_->AfterPunchDrop.Add([this] {
    SendStep(Step::Disarm);
    Stop();
  });
}

// Zeroing the id makes a second call do nothing: after the first drop, OnDestroy finds no listener
// left to remove.
void AfterPunchDrop::Stop() {
  if (gun_ && listener_) gun_->AfterPunchDrop.Remove(listener_);
  listener_ = 0;
}

void AfterPunchDrop::OnDestroy() { Stop(); }

// --- Control-layout picker ---

void TutorControls::Start() {
  select = engine::FindObjectOfType<InputSelector>();
  anim = GetComponent<BoxAnim>();
  auto bind = [this](engine::UiImage* image, void (TutorControls::*choose)()) {
    if (engine::Button* button = image ? image->GetComponent<engine::Button>() : nullptr)
      button->onClick.SetListener([this, choose] { (this->*choose)(); });
  };
  bind(fixedj.get(), &TutorControls::SelectFixed);
  bind(floatj.get(), &TutorControls::SelectFloat);
  bind(buttons.get(), &TutorControls::SelectButtons);
}

void TutorControls::Select(int controlsType, engine::UiImage* chosen) {
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    profile->controlsType = controlsType;
    profile->SaveToDefaultPath();
  }
  // After SelectFixed, `fixedj` gets the `selected` sprite and the other two get `notSelected`; an
  // empty path leaves that image's sprite as it is.
  for (engine::UiImage* image : {floatj.get(), fixedj.get(), buttons.get()})
    if (image && !(image == chosen ? selected : notSelected).empty())
      image->setSpritePath(image == chosen ? selected : notSelected);
  // Comes after the save, so the new layout is already in the profile when ClosePanel calls
  // SetInput.
  ClosePanel();
}

void TutorControls::ClosePanel() {
  if (InScene(kTutorial32)) SendStepNumber(22);
  if (select) select->SetInput();
  if (anim) anim->Hide();
  if (engine::GameObject* local = Person::Player::LocalPlayerInstance)
    if (auto* input = local->GetComponent<Managers::InputManager>()) input->disableControls = false;
}

// --- Results screen arrows ---

void Tutorial32Arrows::Start() {
  if (exitArrow) exitArrow->SetActive(false);
  engine::Ref<Tutorial32Arrows> self(this);
  // The menu holds one callback of each kind, so assigning replaces an earlier one; the check on
  // `self` makes a callback do nothing once this object is gone.
  Upgrades::UpgradesMenu::tutorialUpgraded = [self] {
    if (Tutorial32Arrows* arrows = self.get()) arrows->ChangeArrows();
  };
  Upgrades::UpgradesMenu::tutorialClosed = [self] {
    if (Tutorial32Arrows* arrows = self.get()) arrows->DisableExit();
  };
}

void Tutorial32Arrows::OnDestroy() {
  Upgrades::UpgradesMenu::tutorialUpgraded = nullptr;
  Upgrades::UpgradesMenu::tutorialClosed = nullptr;
}

void Tutorial32Arrows::ChangeArrows() {
  // After the upgrades menu has closed once, a later upgrade must not bring the exit arrow back
  // beside the menu arrow.
  if (finished) return;
  if (buyArrows) buyArrows->SetActive(false);
  if (scrollArrow) scrollArrow->SetActive(false);
  if (exitArrow) exitArrow->SetActive(true);
}

void Tutorial32Arrows::DisableExit() {
  if (finished) return;
  if (exitArrow) exitArrow->SetActive(false);
  if (menuArrow) menuArrow->SetActive(true);
  finished = true;
}

void Tutor32End::Start() {
  results_ = GetComponent<Matches::ResultsHandler>();
  if (!results_) return;
  listener_ = results_->HomePressed.Add([] {
    if (InScene(kTutorial32)) SendStepNumber(25);
  });
}

void Tutor32End::OnDestroy() {
  if (results_ && listener_) results_->HomePressed.Remove(listener_);
}

}  // namespace Brawler::Tutorial
