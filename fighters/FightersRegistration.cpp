/*
 * Registers the fighters' component types, each under a string name, and then the touch controls
 * and the report section. The calls run straight through, with no condition and no guard here
 * against a second run. The compiler cannot check the names against the types, so a renamed string
 * has to be changed in the data that uses it as well.
 */
#include "fighters/FightersRegistration.h"

#include "fighters/ArenaRespawn.h"
#include "fighters/BodyStateStream.h"
#include "fighters/ButtonController.h"
#include "fighters/ChildCollision.h"
#include "fighters/DissectOnDeath.h"
#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/FighterReport.h"
#include "fighters/GunPosition.h"
#include "fighters/HealingNumbers.h"
#include "fighters/Health.h"
#include "fighters/HealthMark.h"
#include "fighters/InputManager.h"
#include "fighters/InputSelector.h"
#include "fighters/JoystickFader.h"
#include "fighters/JoystickLine.h"
#include "fighters/JoystickScaler.h"
#include "fighters/JumpSpriteChanger.h"
#include "fighters/Knuckle.h"
#include "fighters/LeftJoystick.h"
#include "fighters/MeleeCon.h"
#include "fighters/MidpointCamera.h"
#include "fighters/Player.h"
#include "fighters/PointOfMass.h"
#include "fighters/RightJoystick.h"
#include "fighters/Target.h"
#include "fighters/TouchControls.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/di/ComponentTypes.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/RegisterPhysicsComponents.h"

namespace Brawler {

void RegisterFighters() {
  // The fighters' components look for joints and bodies beside them, as GunPosition does with
  // GetComponent, so the physics types have to be registered along with them.
  engine::RegisterPhysicsComponents();
  engine::RegisterComponent<HealthSystem::Health>("Health");
  engine::RegisterComponent<HealthSystem::HealingNumbers>("HealingNumbers");
  engine::RegisterComponent<HealthMark>("HealthMark");
  engine::RegisterComponent<Targets::Target>("Target");
  engine::RegisterComponent<LeftJoystick>("LeftJoystick");
  engine::RegisterComponent<RightJoystick>("RightJoystick");
  engine::RegisterComponent<JoystickFader>("JoystickFader");
  engine::RegisterComponent<ButtonCon::ButtonController>("ButtonController");
  // The name is spelled exactly as the class is, and data that refers to it has to match letter
  // for letter.
  engine::RegisterComponent<DualJoystickTouchContoller>("DualJoystickTouchContoller");
  engine::RegisterComponent<InputSelector>("InputSelector");
  engine::RegisterComponent<Managers::InputManager>("InputManager");
  engine::RegisterComponent<Person::Player>("Player");
  engine::RegisterComponent<GunPosition>("GunPosition");
  engine::RegisterComponent<MeleeCon>("MeleeCon");
  engine::RegisterComponent<Knuckle>("Knuckle");
  engine::RegisterComponent<ChildCollision>("ChildCollision");
  engine::RegisterComponent<DissectOnDeath>("DissectOnDeath");
  engine::RegisterComponent<PointOfMass>("PointOfMass");
  engine::RegisterComponent<BodyStateStream>("BodyStateStream");
  // The fighter template carries networked views, offline too (the network module names them online).
  engine::ComponentRegistry::Register<engine::NetworkView>("NetworkView");
  engine::RegisterComponent<JumpSpriteChanger>("JumpSpriteChanger");
  engine::RegisterComponent<JoystickLine>("JoystickLine");
  engine::RegisterComponent<JoystickScaler>("JoystickScaler");
  engine::RegisterComponent<MidpointCamera>("MidpointCamera");
  engine::RegisterComponent<ArenaRespawn>("ArenaRespawn");
  // Comes after the component types, so that they are already registered when it runs.
  TouchControls::Register();
  // Passes on the Describe function, not its result, so no fighter has to exist yet.
  FighterReport::Register();
}

}  // namespace Brawler
