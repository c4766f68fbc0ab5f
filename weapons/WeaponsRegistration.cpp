#include "weapons/WeaponsRegistration.h"

#include "fighters/GunPosition.h"
#include "foundation/AudioManager.h"
#include "match/GameplayBools.h"
#include "match/HealthDamageManager.h"
#include "match/MatchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/di/ComponentTypes.h"
#include "weapons/Bomb.h"
#include "weapons/BulletDestroy.h"
#include "weapons/BulletHole.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/EffectParent.h"
#include "weapons/EndBombsSpawner.h"
#include "weapons/ExplosionCon.h"
#include "weapons/GunController.h"
#include "weapons/GunSpawner.h"
#include "weapons/GunsAnimationEvent.h"
#include "weapons/LineDrawer.h"
#include "weapons/NonBulletCon.h"
#include "weapons/ShellCollisionAudio.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Weapons {

void RegisterWeapons() {
  engine::RegisterComponent<GunController>("GunController");
  engine::RegisterComponent<CollisionEffectsController>("CollisionEffectsController");
  engine::RegisterComponent<ExplosionCon>("ExplosionCon");
  engine::RegisterComponent<NonBulletCon>("NonBulletCon");
  engine::RegisterComponent<BulletDestroy>("BulletDestroy");
  engine::RegisterComponent<LineDrawer>("LineDrawer");
  engine::RegisterComponent<GunSpawner>("GunSpawner");
  engine::RegisterComponent<EndBombsSpawner>("EndBombsSpawner");
  engine::RegisterComponent<Bomb>("Bomb");
  engine::RegisterComponent<BulletHole>("BulletHole");
  engine::RegisterComponent<EffectParent>("EffectParent");
  engine::RegisterComponent<EffectParentDisable>("EffectParentDisable");
  engine::RegisterComponent<DropParentOnDisable>("DropParentOnDisable");
  engine::RegisterComponent<ShellCollisionAudio>("ShellCollisionAudio");
  engine::RegisterComponent<GunsAnimationEvent>("GunsAnimationEvent");

  GunPosition::onGunTakenSound = [] {
    if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
      audio->PlayOneShotEffectsMixer(audio->audioFiles->takeGunAudio);
  };
  Matches::MatchReport::addMore = [](nlohmann::ordered_json& section) { section["guns"] = WeaponReport::Describe(); };
}

}  // namespace Brawler::Weapons
