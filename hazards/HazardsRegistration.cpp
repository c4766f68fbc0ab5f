/*
 * Makes the hazard component types known to the engine by name and connects the hazard report to
 * the run report and to scene loading. Component registration runs on each call of
 * RegisterHazards, while the report's section and the scene handler are added once, behind static
 * flags.
 */
#include "hazards/HazardsRegistration.h"

#include "hazards/AxeRotator.h"
#include "hazards/BarrelHealth.h"
#include "hazards/ChainImpulse.h"
#include "hazards/DoodleJump.h"
#include "hazards/HazardReport.h"
#include "hazards/LaserLine.h"
#include "hazards/LaserTurret.h"
#include "hazards/Mover.h"
#include "hazards/MovingPlatform.h"
#include "hazards/ObjectHealth.h"
#include "hazards/OnOffButton.h"
#include "hazards/RotateTextureSheet.h"
#include "hazards/Rotator.h"
#include "hazards/TextureOffset.h"
#include "hazards/TorsionPlatform.h"
#include "hazards/TrampAnim.h"
#include "hazards/Turret.h"
#include "hazards/WaypointMover.h"
#include "match/GameplayBools.h"
#include "platform/core/Scene.h"
#include "platform/di/ComponentTypes.h"

namespace Brawler::Hazards {

void RegisterHazards() {
  // Each string is the name its type is registered under, without the namespace, so types from
  // different namespaces still need different names here.
  engine::RegisterComponent<Obstacle::ObjectHealth>("ObjectHealth");
  engine::RegisterComponent<Obstacle::BarrelHealth>("BarrelHealth");
  engine::RegisterComponent<Obstacle::ChainHealth>("ChainHealth");
  engine::RegisterComponent<Obstacle::ChainImpulse>("ChainImpulse");
  engine::RegisterComponent<Obstacle::AxeRotator>("AxeRotator");
  engine::RegisterComponent<OnOffButton>("OnOffButton");
  engine::RegisterComponent<DoodleJump>("DoodleJump");
  engine::RegisterComponent<RotateTextureSheet>("RotateTextureSheet");
  engine::RegisterComponent<Level::Mover>("Mover");
  engine::RegisterComponent<Level::MovingPlatform>("MovingPlatform");
  engine::RegisterComponent<Level::WaypointMover>("WaypointMover");
  // There is no include under this type's own name; its declaration comes in through one of the
  // headers above, as ChainHealth's does.
  engine::RegisterComponent<Level::WayPointPhysicsMover>("WayPointPhysicsMover");
  engine::RegisterComponent<Level::TorsionPlatform>("TorsionPlatform");
  engine::RegisterComponent<Level::TrampAnim>("TrampAnim");
  engine::RegisterComponent<Level::Rotator>("Rotator");
  engine::RegisterComponent<Level::TextureOffset>("TextureOffset");
  engine::RegisterComponent<Guns::Turret>("Turret");
  engine::RegisterComponent<Guns::Laser::LaserTurret>("LaserTurret");
  engine::RegisterComponent<Guns::Laser::LaserLine>("LaserLine");

  HazardReport::Register();
  // Without this flag a second call would add another handler to sceneLoaded.
  static bool watching = false;
  if (!watching) {
    watching = true;
    // The load mode plays no part: SceneStarted compares only the scene's name to choose between
    // keeping and clearing the counts.
    engine::SceneManager::sceneLoaded.Add(
        [](engine::Scene& scene, engine::LoadSceneMode) { HazardReport::SceneStarted(scene.name()); });
  }
}

}  // namespace Brawler::Hazards
