#include "tests/weapons/online/GunDevice.h"

#include "app/Game.h"
#include "fighters/GunPosition.h"
#include "fighters/IHeldGun.h"
#include "foundation/LevelSettings.h"
#include "foundation/ObjectPooler.h"
#include "foundation/WeaponType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/net/NetworkView.h"
#include "weapons/GunController.h"
#include "weapons/GunSpawner.h"
#include "weapons/WeaponsRegistration.h"

namespace Brawler::Testing {

void ArmForGuns(OnlineDevice& device) {
  Weapons::RegisterWeapons();
  if (auto* physics = device.engine.GetModule<engine::PhysicsWorld>()) physics->LoadSettings(PhysicsSettingsAsset);
  if (LevelSettings* active = LevelSettings::Active())
    if (auto game = LevelSettings::LoadAsset()) {
      active->layerMask = game->layerMask;
      active->disableGunTime = game->disableGunTime;
      active->takeCooldown = game->takeCooldown;
      active->dropGunForce = game->dropGunForce;
      active->aimSettings = game->aimSettings;
    }
  engine::GameObject* go = engine::GameObject::Create("Pool");
  go->SetActive(false);
  auto* pool = go->AddComponent<ObjectPooler>();
  BulletsPoolItem bullets;
  bullets.pooledBullet.name = "Bullet";
  bullets.pooledAmount = 10;
  pool->BulletsToPool.push_back(bullets);
  ObjectPoolItem impact;
  impact.pooledObject.name = "BulletImpact";
  impact.pooledAmount = 4;
  impact.isEffect = true;
  pool->itemsToPool.push_back(impact);
  ObjectPoolItem guns;
  guns.pooledObject.name = "Gun_Pistol";
  guns.pooledAmount = 0;
  guns.hasNetworkView = true;
  pool->itemsToPool.push_back(guns);
  go->SetActive(true);
  // A pistol spawner on a scene view, dropping only when told (no match flag here).
  engine::GameObject* spawner = engine::GameObject::Create("Guns");
  spawner->SetActive(false);
  spawner->transform()->setPosition(kSpawnerAt);
  spawner->AddComponent<engine::NetworkView>()->viewId = kSpawnerView;
  spawner->AddComponent<Weapons::GunSpawner>()->items = {Weapons::DropItem{{"Gun_Pistol"}, 1}};
  spawner->SetActive(true);
}

std::string HeldGun(OnlineDevice& device, int fighterView) {
  Person::Player* fighter = device.Fighter(fighterView);
  GunPosition* holder = fighter ? fighter->GetComponent<GunPosition>() : nullptr;
  if (!holder || !holder->hasGun || !holder->gunCon) return "none";
  return EnumName(holder->gunCon->Kind());
}

int ActiveGuns() { return static_cast<int>(engine::FindObjectsOfType<Weapons::GunController>().size()); }

}  // namespace Brawler::Testing
