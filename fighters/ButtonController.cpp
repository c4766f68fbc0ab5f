/*
 * Turns the held state set by pointer events into a one-frame press; frameDelay blocks a second
 * one until UpState clears it on release.
 */
#include "fighters/ButtonController.h"

namespace Brawler::ButtonCon {

void ButtonController::Awake() {
  if (!anim) anim = GetComponent<engine::Animator>();
}

void ButtonController::Update() {
  if (getButtonDown) getButtonDown = false;  // down lasts one frame
  if (getButton && !frameDelay) {
    if (engine::Animator* a = anim.get()) a->SetTrigger(jumpState);
    getButtonDown = true;
    frameDelay = true;
  }
}

void ButtonController::UpState() {
  getButton = false;
  getButtonDown = false;
  frameDelay = false;
}

}  // namespace Brawler::ButtonCon
