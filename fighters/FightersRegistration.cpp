#include "fighters/FightersRegistration.h"

#include "fighters/ButtonController.h"
#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/Health.h"
#include "fighters/InputManager.h"
#include "fighters/InputSelector.h"
#include "fighters/JoystickFader.h"
#include "fighters/LeftJoystick.h"
#include "fighters/RightJoystick.h"
#include "fighters/TouchControls.h"
#include "fighters/Target.h"
#include "platform/di/ComponentTypes.h"

namespace Brawler {

void RegisterFighters() {
  engine::RegisterComponent<HealthSystem::Health>("Health");
  engine::RegisterComponent<Targets::Target>("Target");
  engine::RegisterComponent<LeftJoystick>("LeftJoystick");
  engine::RegisterComponent<RightJoystick>("RightJoystick");
  engine::RegisterComponent<JoystickFader>("JoystickFader");
  engine::RegisterComponent<ButtonCon::ButtonController>("ButtonController");
  engine::RegisterComponent<DualJoystickTouchContoller>("DualJoystickTouchContoller");
  engine::RegisterComponent<InputSelector>("InputSelector");
  engine::RegisterComponent<Managers::InputManager>("InputManager");
  TouchControls::Register();
}

}  // namespace Brawler
