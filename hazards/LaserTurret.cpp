#include "hazards/LaserTurret.h"

#include "hazards/HazardProjectile.h"
#include "hazards/HazardReport.h"
#include "hazards/HazardRules.h"
#include "hazards/LaserLine.h"
#include "match/GameplayBools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Guns::Laser {

void LaserTurret::Start() {
  networkView = GetComponent<engine::NetworkView>();
  Hazards::HazardReport::Of(*this, "LaserTurret");
  Shoot();
}

void LaserTurret::Shoot() {
  if (Hazards::Decides() && gameObject()->activeInHierarchy()) StartCoroutine(ShootIE());
}

engine::Routine LaserTurret::ShootIE() {
  // Online the other device has the scene only once the round has begun: a beam before it would be
  // drawn on this device alone.
  if (NetworkAuthority::IsNetworked(networkView.get()))
    co_await engine::Until([this] { return !gpBools || gpBools->startSpawn; });
  float rested = 0;
  while (rested < timeRest) {
    co_await engine::NextFrame();
    rested += engine::Time::deltaTime();
  }
  co_await engine::NextFrame();
  Hazards::Decide(networkView.get(), RemoteCalls::ShootMethod, [this] { ShootMethod(); });
}

void LaserTurret::ShootMethod() {
  const engine::Transform* muzzle = shootPoint ? shootPoint.get() : transform();
  const engine::Vector2 up = muzzle->up().normalized();
  Weapons::CollisionEffectsController* beam =
      Hazards::TakeProjectile(bulletPrefab, muzzle->position(), engine::Vector2::SignedAngle({1, 0}, up));
  LaserLine* laser = beam ? beam->GetComponent<LaserLine>() : nullptr;
  if (!laser) {
    // No beam to draw this time: the next rest begins (where the cycle runs) instead of the laser
    // falling silent for good.
    ++skipped;
    if (beam) beam->gameObject()->SetActive(false);
    Shoot();
    return;
  }
  engine::GameObject* go = beam->gameObject();
  go->transform()->SetParent(shootPoint ? shootPoint.get() : transform(), true);
  go->transform()->setPosition(muzzle->position());
  go->transform()->setRight(up);
  go->SetActive(true);
  if (auto* body = go->GetComponent<engine::Rigidbody2D>()) body->setVelocity({0, 0});
  line = laser;
  laser->turret = this;
  laser->timeShooting = timeShooting;
  laser->lineForce = lineForce;
  laser->DrawLaser();
  ++beams;
  Hazards::HazardReport::Of(*this, "LaserTurret").beams += 1;
}

void LaserTurret::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::ShootMethod, [this](const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::ShootMethod.name)) return;
    ShootMethod();
  });
}

}  // namespace Brawler::Guns::Laser
