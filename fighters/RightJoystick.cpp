#include "fighters/RightJoystick.h"

namespace Brawler {

engine::Vector2 RightJoystick::GetInputDirection() const {
  if (inputVector.sqrMagnitude() < deadZone * deadZone) return {};
  return inputVector;
}

void RightJoystick::SetLocalPlayer() {}

}  // namespace Brawler
