#include "fighters/ButtonController.h"

namespace Brawler::ButtonCon {

void ButtonController::Update() {
  if (getButtonDown) getButtonDown = false;  // down lasts one frame
  if (getButton && !frameDelay) {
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
