/*
 * RegisterWeapons binds component classes to the string names data uses, then installs static
 * hooks for the gun-taken sound, the match report and the fighter report. The report hooks run
 * later, when a report is built, and read WeaponReport's totals or, through DescribePickups, the
 * fighter's own components. The fighter hook wraps whatever was installed before it, so a second
 * call to RegisterWeapons would make DescribePickups run twice per fighter.
 */
#include "weapons/WeaponsRegistration.h"

#include "fighters/FighterReport.h"
#include "fighters/GunPosition.h"
#include "fighters/Player.h"
#include "foundation/AudioManager.h"
#include "match/GameplayBools.h"
#include "match/HealthDamageManager.h"
#include "match/MatchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/di/ComponentTypes.h"
#include "weapons/AntiGrav.h"
#include "weapons/AttachableShields.h"
#include "weapons/Bomb.h"
#include "weapons/Boost.h"
#include "weapons/BoostCounter.h"
#include "weapons/BulletDestroy.h"
#include "weapons/BulletHole.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/DefensibleShield.h"
#include "weapons/DragonGunBullet.h"
#include "weapons/EffectParent.h"
#include "weapons/EffectPlayer.h"
#include "weapons/EndBombsSpawner.h"
#include "weapons/ExplosionCon.h"
#include "weapons/FirstAid.h"
#include "weapons/GunController.h"
#include "weapons/GunSpawner.h"
#include "weapons/GunsAnimationEvent.h"
#include "weapons/HarleyHammer.h"
#include "weapons/JackBonus.h"
#include "weapons/LineDrawer.h"
#include "weapons/NonBulletCon.h"
#include "weapons/ShellCollisionAudio.h"
#include "weapons/Shield.h"
#include "weapons/ShieldBubble.h"
#include "weapons/SpecialsCon.h"
#include "weapons/SuperAmeba.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Weapons {

namespace {

/// A fighter's shield, jet and special in its report entry.
void DescribePickups(const Person::Player& fighter, nlohmann::ordered_json& entry) {
  // Starts as JSON null, so the "shield" key is present even when no shield is up; "jet" works the
  // same way.
  nlohmann::ordered_json shield = nullptr;
  // A remembered bubble counts only while it is active and still a direct child of this fighter;
  // one that was switched off or moved to another parent is reported as null. Health and absorb
  // come from the fighter, kind and remaining time from the bubble.
  if (auto* bubble = dynamic_cast<HealthSystem::Shield*>(fighter.hashedShield.get());
      bubble && bubble->gameObject()->activeInHierarchy() && bubble->transform()->parent() == fighter.transform())
    shield = {{"kind", bubble->KindName()},
              {"health", fighter.shieldHealth},
              {"absorb", fighter.shieldAbsorbPercent},
              {"timeLeft", bubble->TimeLeft()}};
  entry["shield"] = shield;
  nlohmann::ordered_json jet = nullptr;
  if (auto* counter = fighter.GetComponent<Boosts::BoostCounter>(); counter && counter->IsBoosted())
    jet = {{"timeLeft", counter->TimeLeft()}};
  entry["jet"] = jet;
  // The cast gives null both for a fighter without specials and for an object of another type, and
  // either is reported as "none".
  auto* specials = dynamic_cast<SpecialsCon*>(fighter.specials.get());
  entry["special"] = specials ? EnumName(specials->specialType) : std::string("none");
  // The key exists for Rick alone, so readers of the report must allow for its absence.
  if (specials && specials->specialType == SpecialType::Rick) entry["teleports"] = specials->teleports;
  // How often the special acted: Jack's shots, Harley's throws (and the blows that landed), the
  // others' counts kept by SpecialsCon.
  if (specials) {
    // The general count is the fallback. With acts at 2 and a JackBonus holding 5 shots, Jack
    // reports 5; if no JackBonus is found beneath the fighter, he reports 2.
    int acts = specials->acts;
    if (specials->specialType == SpecialType::JackSparrow)
      if (auto* jack = fighter.GetComponentInChildren<JackBonus>(true)) acts = jack->shots;
    if (specials->specialType == SpecialType::HarleyQueen)
      if (auto* hammer = fighter.GetComponentInChildren<HarleyHammer>(true)) {
        acts = hammer->throws;
        // Written only when a hammer is found, so a Harley without one has "specialActs" but no
        // "hammerHits".
        entry["hammerHits"] = hammer->hits;
      }
    entry["specialActs"] = acts;
  }
}

}  // namespace

void RegisterWeapons() {
  // The string is the lookup key, so a class can be renamed freely in code, while changing the
  // string breaks data that uses it.
  engine::RegisterComponent<HealthSystem::BasicShield>("BasicShield");
  engine::RegisterComponent<HealthSystem::LightningShield>("LightningShield");
  engine::RegisterComponent<HealthSystem::SpinesShield>("SpinesShield");
  engine::RegisterComponent<HealthSystem::MirrorShield>("MirrorShield");
  engine::RegisterComponent<Effects::EffectPlayer>("EffectPlayer");
  // The older bubbles and the defensible shield: attachable in data, started by nothing.
  engine::RegisterComponent<Shields::BasicShield>("Shields.BasicShield");
  // The prefix keeps this class apart from HealthSystem::LightningShield, which already holds the
  // plain name; the spines and mirror shields need it for the same reason.
  engine::RegisterComponent<Shields::LightningShield>("Shields.LightningShield");
  engine::RegisterComponent<Shields::SpinesShield>("Shields.SpinesShield");
  engine::RegisterComponent<Shields::MirrorShield>("Shields.MirrorShield");
  engine::RegisterComponent<Defence::Shield>("Defence.Shield");
  // The plain name belongs to this class, which is why the one above carries its namespace.
  engine::RegisterComponent<Shield>("Shield");
  engine::RegisterComponent<FirstAid>("FirstAid");
  engine::RegisterComponent<Boosts::Boost>("Boost");
  engine::RegisterComponent<Boosts::BoostCounter>("BoostCounter");
  engine::RegisterComponent<Boosts::AntiGrav>("AntiGrav");
  engine::RegisterComponent<Boosts::SuperAmeba>("SuperAmeba");
  engine::RegisterComponent<SpecialsCon>("SpecialsCon");
  engine::RegisterComponent<WitcherShield>("WitcherShield");
  engine::RegisterComponent<WonderShield>("WonderShield");
  engine::RegisterComponent<JackBonus>("JackBonus");
  engine::RegisterComponent<HarleyHammer>("HarleyHammer");
  engine::RegisterComponent<DragonGunBullet>("DragonGunBullet");
  engine::RegisterComponent<ProjectileRotation>("ProjectileRotation");
  engine::RegisterComponent<CrabController>("CrabController");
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

  // The audio manager is looked up on each call, so registration may run before one exists.
  // Without a manager or its audio files the gun is taken silently.
  GunPosition::onGunTakenSound = [] {
    if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
      audio->PlayOneShotEffectsMixer(audio->audioFiles->takeGunAudio);
  };
  // Replaces any earlier addMore hook instead of chaining it, unlike describeMore below. The
  // totals are read when the section is built, not at registration.
  Matches::MatchReport::addMore = [](nlohmann::ordered_json& section) {
    section["guns"] = WeaponReport::Describe();
    section["pickups"] = WeaponReport::DescribePickups();
  };
  // The previous hook is copied into the lambda, so it outlives this function. It runs first,
  // which means a key that both write, such as "shield", ends up with the value from
  // DescribePickups.
  auto before = FighterReport::describeMore;
  FighterReport::describeMore = [before](const Person::Player& fighter, nlohmann::ordered_json& entry) {
    if (before) before(fighter, entry);
    DescribePickups(fighter, entry);
  };
}

}  // namespace Brawler::Weapons
