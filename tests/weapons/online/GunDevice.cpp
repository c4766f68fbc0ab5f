/*
 * Prepares one device of an online match for gun tests, then starts events on it and reports its
 * state as short texts. ArmForGuns comes first: it fills the pool and places a gun spawner and a
 * bomb rain under fixed view ids, and the bomb rain calls find their object again through that id.
 * Fighters are looked up by view id as well. When a fighter, view or component is not there, the
 * calls answer with a "none" text, null or false, or do nothing.
 */
#include "tests/weapons/online/GunDevice.h"

#include <sstream>

#include "app/Game.h"
#include "fighters/GunPosition.h"
#include "fighters/IHeldGun.h"
#include "foundation/LevelSettings.h"
#include "foundation/ObjectPooler.h"
#include "foundation/WeaponType.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/weapons/LevelBoundsStandIn.h"
#include "weapons/DragonGunBullet.h"
#include "weapons/ExplosionCon.h"
#include "weapons/GunController.h"
#include "weapons/GunSpawner.h"
#include "weapons/ShieldBubble.h"
#include "weapons/SpecialsCon.h"
#include "weapons/WeaponsRegistration.h"

namespace Brawler::Testing {

// GameObject::Create and LevelSettings::Active are not told which device is meant, so this
// device's world has to be the current one during the call. The pool, the spawner and the rain are
// each built switched off and switched on once their ids or lists are in place.
void ArmForGuns(OnlineDevice& device) {
  Weapons::RegisterWeapons();
  engine::RegisterAudioComponents();  // a shell's clink
  if (auto* physics = device.engine.GetModule<engine::PhysicsWorld>()) physics->LoadSettings(PhysicsSettingsAsset);
  // Only the settings that guns, shields and specials use are copied, and the rest of the active
  // settings stay as they were. Without active settings or a loaded asset the step is passed over
  // silently.
  if (LevelSettings* active = LevelSettings::Active())
    if (auto game = LevelSettings::LoadAsset()) {
      active->layerMask = game->layerMask;
      active->disableGunTime = game->disableGunTime;
      active->takeCooldown = game->takeCooldown;
      active->dropGunForce = game->dropGunForce;
      active->aimSettings = game->aimSettings;
      active->shieldEffects = game->shieldEffects;
      active->specials = game->specials;
    }
  engine::GameObject* go = engine::GameObject::Create("Pool");
  go->SetActive(false);
  auto* pool = go->AddComponent<ObjectPooler>();
  BulletsPoolItem bullets;
  bullets.pooledBullet.name = "Bullet";
  bullets.pooledAmount = 10;
  pool->BulletsToPool.push_back(bullets);
  // Crabs are room objects online: the master takes them, the other device sees its copies.
  BulletsPoolItem crabs;
  crabs.pooledBullet.name = "CrabBullet";
  crabs.pooledAmount = 2;
  crabs.hasNetworkView = true;
  pool->BulletsToPool.push_back(crabs);
  ObjectPoolItem impact;
  impact.pooledObject.name = "BulletImpact";
  impact.pooledAmount = 4;
  impact.isEffect = true;
  pool->itemsToPool.push_back(impact);
  // A copy of the impact entry, so the amount of 4 and the effect mark carry over and only the
  // name differs.
  ObjectPoolItem blast = impact;
  blast.pooledObject.name = "Explosion";
  pool->itemsToPool.push_back(blast);
  ObjectPoolItem bombs;
  bombs.pooledObject.name = "Bomb";
  bombs.pooledAmount = 6;
  pool->itemsToPool.push_back(bombs);
  ObjectPoolItem guns;
  guns.pooledObject.name = "Gun_Pistol";
  // None are made ahead; a gun is made when a spawner asks for it.
  guns.pooledAmount = 0;
  guns.hasNetworkView = true;
  pool->itemsToPool.push_back(guns);
  // The list took its own copy of the pistol entry, so the same variable can be renamed and added
  // again with its network view and amount of 0 unchanged.
  guns.pooledObject.name = "Gun_CrabGun";
  pool->itemsToPool.push_back(guns);
  go->SetActive(true);
  // A pistol spawner on a scene view, dropping only when told (no match flag here).
  engine::GameObject* spawner = engine::GameObject::Create("Guns");
  spawner->SetActive(false);
  spawner->transform()->setPosition(kSpawnerAt);
  spawner->AddComponent<engine::NetworkView>()->viewId = kSpawnerView;
  spawner->AddComponent<Weapons::GunSpawner>()->items = {Weapons::DropItem{{"Gun_Pistol"}, 1}};
  spawner->SetActive(true);
  // The bomb rain, 4 wide, 4 above the fighters, a bomb each 0.4 s once it is out.
  engine::GameObject* rain = engine::GameObject::Create("BombRain");
  rain->SetActive(false);
  rain->AddComponent<engine::NetworkView>()->viewId = kBombRainView;
  auto* bombsSpawner = rain->AddComponent<Weapons::EndBombsSpawner>();
  // Turned off before the object wakes, so no bomb falls until StartBombRain. This is also why the
  // fields below can still be set after the object is switched on.
  bombsSpawner->setEnabled(false);
  rain->SetActive(true);
  bombsSpawner->bombPrefab.name = "Bomb";
  bombsSpawner->spawnSize = {4, 0};
  bombsSpawner->spawnStart = {0, 4};
  bombsSpawner->spawnDelay = 0.4f;
  bombsSpawner->maxXForce = 1;
}

// The number of bubbles shown is reported beside the shield's health, so a bubble that stays up
// after the health is gone, or a second one, shows in the text.
std::string Shield(OnlineDevice& device, int fighterView) {
  Person::Player* fighter = device.Fighter(fighterView);
  if (!fighter) return "shield none";
  int bubbles = 0;
  for (auto* bubble : fighter->GetComponentsInChildren<HealthSystem::Shield>())
    bubbles += bubble->gameObject()->activeInHierarchy();
  // The cast drops the fraction: a shield health of 37.9 with one bubble up reads "shield 37 1".
  return "shield " + std::to_string(static_cast<int>(fighter->shieldHealth)) + " " + std::to_string(bubbles);
}

std::string HeldGun(OnlineDevice& device, int fighterView) {
  Person::Player* fighter = device.Fighter(fighterView);
  GunPosition* holder = fighter ? fighter->GetComponent<GunPosition>() : nullptr;
  // The flag and the gun must both be there; a holder that has the flag set but no gun yet reads
  // as "none".
  if (!holder || !holder->hasGun || !holder->gunCon) return "none";
  return EnumName(holder->gunCon->Kind());
}

// The search leaves out switched-off objects, unlike the one in Crabs, which passes true, so guns
// resting in the pool do not count.
int ActiveGuns() { return static_cast<int>(engine::FindObjectsOfType<Weapons::GunController>().size()); }

Weapons::EndBombsSpawner* BombRain(OnlineDevice& device) {
  engine::NetworkView* view = device.net->FindView(kBombRainView);
  return view ? view->GetComponent<Weapons::EndBombsSpawner>() : nullptr;
}

void StartBombRain(OnlineDevice& device, float delay) {
  Weapons::EndBombsSpawner* rain = BombRain(device);
  if (!rain) return;
  // Set before the rain is switched on again, so that the new start uses it.
  rain->delay = delay;
  // Turning it off first makes the next line a real change even if the rain is already running, so
  // it starts over.
  rain->setEnabled(false);
  rain->setEnabled(true);
}

// Look at the thrown count first: while it is 0, the position, rotation and force do not describe
// a throw.
std::string BombRainReport(OnlineDevice& device) {
  const Weapons::EndBombsSpawner* rain = BombRain(device);
  if (!rain) return "none";
  std::ostringstream out;
  out << "thrown=" << rain->thrown << " x=" << rain->lastThrow.position.x << " y=" << rain->lastThrow.position.y
      << " rot=" << rain->lastThrow.rotation << " force=" << rain->lastThrow.force;
  return out.str();
}

bool MakeRick(OnlineDevice& device, int fighterView) {
  Person::Player* fighter = device.Fighter(fighterView);
  if (!fighter) return false;
  // The level's bounds have to exist before Rick does, since his teleport targets are checked
  // against them.
  EnsureLevelBounds();
  auto* rick = fighter->gameObject()->AddComponent<Weapons::SpecialsCon>();
  rick->specialType = SpecialType::Rick;
  // A hero's template carries its special from the start; added now, its remote calls join the
  // fighter's view by attaching the view again.
  engine::NetworkView* view = fighter->networkView.get();
  if (!view || !device.net) return false;
  // Both are read before Detach and given back to Attach, so the fighter keeps its id and owner
  // and calls sent to that id still reach it.
  const std::int32_t id = view->ViewId(), owner = view->OwnerActorNumber();
  view->Detach();
  view->Attach(*device.net, id, owner);
  return true;
}

std::string RickTeleports(OnlineDevice& device, int fighterView) {
  Person::Player* fighter = device.Fighter(fighterView);
  auto* rick = fighter ? fighter->GetComponent<Weapons::SpecialsCon>() : nullptr;
  if (!rick) return "teleports none";
  std::ostringstream out;
  out << "teleports " << rick->teleports << " " << rick->lastTeleport.x << " " << rick->lastTeleport.y;
  return out.str();
}

std::string Crabs() {
  int crabs = 0, out = 0, landed = 0, blasts = 0;
  engine::Vector2 last;
  // Every crab made here, in the pool or out.
  for (Weapons::CrabController* crab : engine::FindObjectsOfType<Weapons::CrabController>(true)) {
    ++crabs;
    out += crab->gameObject()->activeInHierarchy();
    // This flag is counted for pooled crabs too, so landed can be higher than out.
    landed += crab->landed;
    if (const Weapons::ExplosionCon* blast = crab->colCon.get(); blast && blast->blasts > 0) {
      blasts += blast->blasts;
      // The place kept is that of the last crab in search order that has blasted, which need not
      // be the latest blast. With two crabs at 1 and 2 blasts the text says blasts=3 but gives a
      // single position.
      last = crab->transform()->position();
    }
  }
  std::ostringstream text;
  text << "crabs " << crabs << " out=" << out << " landed=" << landed << " blasts=" << blasts << " x=" << last.x
       << " y=" << last.y;
  return text.str();
}

}  // namespace Brawler::Testing
