/*
 * Runs a first lesson in which the controls unlock in stages. TutorialJoystick starts with the
 * jump and fire controls off; a touch on the move hint calls AfterMove, and a gun holder entering
 * the zone calls AfterJump, each of which shows its controls after a delay. TutorJoystDisable
 * hides a hint at its first touch and then reports a step or, for the move hint, calls the
 * controller. HandleAnimFollow stands outside that chain and lines an image up with a control.
 */
#include "tutorial/ControlLessons.h"

#include "fighters/GunPosition.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/EventSystem.h"
#include "tutorial/TutorialSteps.h"

namespace Brawler::Tutorial {

void TutorialJoystick::SetEnabled(std::vector<engine::Ref<engine::Graphic>>& graphics, bool on) {
  for (engine::Ref<engine::Graphic>& g : graphics)
    if (g) g->setEnabled(on);
}

void TutorialJoystick::Start() {
  SendStep(Step::Start_Tutorial_Level_01);
  SetEnabled(fireJoyst, false);
  SetEnabled(jumpBut, false);
  if (jumpAnim) jumpAnim->SetActive(false);
  if (fireAnim) fireAnim->SetActive(false);
  if (jumpText) jumpText->setEnabled(false);
  if (fireText) fireText->setEnabled(false);
}

void TutorialJoystick::AfterMove() {
  // The step goes out once, but the Invoke below runs on each call; a repeated _AfterMove just
  // switches on what is already on.
  if (!isAfterMoveUsed) {
    isAfterMoveUsed = true;
    SendStep(Step::Move);
  }
  Invoke("_AfterMove", firstDelay, [this] { _AfterMove(); });
}

void TutorialJoystick::_AfterMove() {
  SetEnabled(jumpBut, true);
  if (jumpAnim) jumpAnim->SetActive(true);
  if (jumpText) jumpText->setEnabled(true);
}

void TutorialJoystick::AfterJump() {
  Invoke("_AfterJump", secondDelay, [this] { _AfterJump(); });
}

void TutorialJoystick::_AfterJump() {
  SetEnabled(fireJoyst, true);
  if (fireAnim) fireAnim->SetActive(true);
  // FireLocked() reads this text, so enabling it is what frees the aim stick.
  if (fireText) fireText->setEnabled(true);
}

void TutorJoystDisable::Start() {
  images.clear();
  colors.clear();
  if (!animObject) return;
  for (engine::UiImage* image : animObject->GetComponentsInChildren<engine::UiImage>(true)) {
    images.emplace_back(image);
    // Filled in step with images, so colors[i] belongs to images[i]; Update relies on that.
    colors.push_back(image->color());
  }
}

void TutorJoystDisable::Update() {
  if (images.empty() && (!animObject || !animObject->activeInHierarchy())) return;
  for (size_t i = 0; i < images.size(); ++i) {
    engine::UiImage* image = images[i].get();
    // Puts the recorded colour back whenever something else has changed it.
    if (image && !(image->color() == colors[i])) image->setColor(colors[i]);
  }
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch first = engine::Input::GetTouch(0);
  if (first.phase != engine::TouchPhase::Began) return;
  const engine::EventSystem* events = engine::EventSystem::current();
  if (events && events->IsPointerOverGameObject(first.fingerId)) PointerDown();
}

void TutorJoystDisable::PointerDown() {
  if (used) return;
  // One touch can arrive both through OnPointerDown and through the check in Update, so the flag
  // is set before any other work.
  used = true;
  if (animObject) animObject->SetActive(false);
  switch (type) {
    case TutorType::fire:
      if (!isGoingStepFire) {
        isGoingStepFire = true;
        SendStep(Step::Fire);
      }
      break;
    case TutorType::jump:
      if (!isGoingStepJump) {
        isGoingStepJump = true;
        SendStep(Step::Jump);
      }
      break;
    case TutorType::move:
      if (tutorCon) tutorCon->AfterMove();
      break;
  }
}

void TutorJoystEnable::OnTriggerEnter2D(engine::Collider2D* other) {
  if (used || !other || !tutorCon) return;
  const GunPosition* holder = other->GetComponent<GunPosition>();
  if (!holder) holder = other->gameObject()->GetComponentInParent<GunPosition>();
  if (!holder || !holder->hasGun) return;
  // Set after the gun check, so a fighter who enters unarmed does not use the zone up.
  used = true;
  tutorCon->AfterJump();
}

void HandleAnimFollow::Start() {
  if (thisImage) startColor = thisImage->color();
}

void HandleAnimFollow::Update() {
  if (!toFollow || !anim || !toFollow->gameObject()->activeInHierarchy() || !anim->gameObject()->activeInHierarchy())
    return;
  engine::Vector2 at = transform()->position();
  // Copies x alone: an image at (2, 5) following a control at (7, 1) moves to (7, 5).
  at.x = toFollow->position().x;
  transform()->setPosition(at);
  if (!thisImage) return;
  const bool swiping = anim->GetCurrentAnimatorStateInfo(0).IsName(kSwipeClip);
  thisImage->setColor(swiping ? engine::Color::white() : startColor);
}

}  // namespace Brawler::Tutorial
