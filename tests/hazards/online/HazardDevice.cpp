#include "tests/hazards/online/HazardDevice.h"

#include <sstream>

#include "hazards/AxeRotator.h"
#include "hazards/BarrelHealth.h"
#include "hazards/HazardsRegistration.h"
#include "hazards/LaserTurret.h"
#include "hazards/Turret.h"
#include "hazards/WaypointMover.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"
#include "tests/weapons/online/GunDevice.h"

namespace Brawler::Testing {

namespace {

// Gives null both when no view has this id and when the view's object lacks the component, so
// every caller tests the result. The view must therefore sit on the object that carries the
// component.
template <class T>
T* Of(OnlineDevice& device, int view) {
  engine::NetworkView* v = device.net->FindView(view);
  return v ? v->GetComponent<T>() : nullptr;
}

/// A template's copy under the switched-off holder, with a scene view on `viewed` (a path in it).
void Place(engine::Transform* holder, const char* prefab, engine::Vector2 at, float rotation, const char* viewed,
           int viewId) {
  engine::GameObject* go = engine::Prefabs::Instantiate(prefab, at, rotation, holder);
  // An empty path means the root itself; any other must name a child that exists in the template.
  engine::Transform* t = *viewed ? go->transform()->Find(viewed) : go->transform();
  t->gameObject()->AddComponent<engine::NetworkView>()->viewId = viewId;
}

}  // namespace

void ArmForHazards(OnlineDevice& device, engine::Vector2 barrelAt) {
  ArmForGuns(device);
  Hazards::RegisterHazards();
  engine::GameObject* holder = engine::GameObject::Create("Hazards");
  // Switched off before the copies are made, so that each view has its id before its hazard wakes;
  // SetActive(true) below then starts them together.
  holder->SetActive(false);
  engine::Transform* h = holder->transform();
  Place(h, "Hazard_Turret", {-8, 4}, -90, "Barrel", kTurretView);
  Place(h, "Hazard_LaserTurret", {7, 6}, 180, "", kLaserView);
  Place(h, "Hazard_Axe", {0, 14}, 0, "", kAxeView);
  Place(h, "Hazard_MovingPlatform", {-3, 9}, 0, "", kMoverView);
  Place(h, "Hazard_Barrel", barrelAt, 0, "Barrel", kBarrelView);
  holder->SetActive(true);
}

std::string HazardReport(OnlineDevice& device) {
  std::ostringstream out;
  auto* turret = Of<Guns::Turret>(device, kTurretView);
  auto* laser = Of<Guns::Laser::LaserTurret>(device, kLaserView);
  auto* axe = Of<Obstacle::AxeRotator>(device, kAxeView);
  auto* mover = Of<Level::WaypointMover>(device, kMoverView);
  auto* barrel = Of<Obstacle::BarrelHealth>(device, kBarrelView);
  // A counter of -1 means that the hazard was not found, while 0 means that it is there but has
  // done nothing yet.
  out << "shots=" << (turret ? turret->shots : -1) << " angle=" << (turret ? turret->transform()->localRotation() : 0)
      << " beams=" << (laser ? laser->beams : -1) << " drops=" << (axe ? axe->drops : -1)
      << " axeY=" << (axe && axe->toRotate ? axe->toRotate->localPosition().y : 0)
      << " axeStarted=" << (axe && axe->startMove);
  // Without a mover these three keys are left out altogether, so a reader must look values up by
  // key and not by place.
  if (mover && mover->_transform) {
    const engine::Vector2 p = mover->_transform->position();
    out << " wp=" << mover->_myWaypointIndex << " px=" << p.x << " py=" << p.y;
  }
  out << " barrelAlive=" << (barrel && barrel->alive) << " blasts=" << (barrel ? barrel->blasts : -1)
      << " barrelHealth=" << (barrel ? barrel->health : 0);
  return out.str();
}

// Disables the components but keeps the objects, so HazardReport can still read their counters.
// The barrel is not touched.
void StopHazards(OnlineDevice& device) {
  if (auto* turret = Of<Guns::Turret>(device, kTurretView)) turret->setEnabled(false);
  if (auto* laser = Of<Guns::Laser::LaserTurret>(device, kLaserView)) laser->setEnabled(false);
  if (auto* axe = Of<Obstacle::AxeRotator>(device, kAxeView)) axe->setEnabled(false);
  if (auto* mover = Of<Level::WaypointMover>(device, kMoverView)) mover->setEnabled(false);
}

}  // namespace Brawler::Testing
