/*
 * Passes on the stick's vector from the dead zone up and links the stick to the local fighter's
 * gun holder.
 */
#include "fighters/RightJoystick.h"

#include "fighters/GunPosition.h"
#include "fighters/Player.h"
#include "platform/core/GameObject.h"

namespace Brawler {

engine::Vector2 RightJoystick::GetInputDirection() const {
  if (inputVector.sqrMagnitude() < deadZone * deadZone) return {};
  return inputVector;
}

void RightJoystick::SetLocalPlayer() {
  // With no local fighter, localPlayer keeps its earlier value.
  if (engine::GameObject* local = Person::Player::LocalPlayerInstance) localPlayer = local->GetComponent<GunPosition>();
}

}  // namespace Brawler
