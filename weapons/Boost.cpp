/*
 * Gives the fighter that touches a pickup its jet or ameba boost. OnTriggerEnter2D sorts touches
 * by layer, announces the take and calls both activation methods, of which only the one matching
 * the type acts; then the pickup switches itself off. The jet is timed by a counter on the
 * fighter, while the ameba is a pooled object that gets its own tuning and target.
 */
#include "weapons/Boost.h"

#include "bots/EventManager.h"
#include "fighters/FoundationServices.h"
#include "fighters/Player.h"
#include "foundation/LevelSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "progression/AchievementStats.h"
#include "weapons/BoostCounter.h"
#include "weapons/BoostDataHolder.h"
#include "weapons/PickupRules.h"
#include "weapons/SpecialsCon.h"
#include "weapons/SuperAmeba.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Boosts {

using Events = ArtificialIntelligence::Events::EventManager;

void Boost::Awake() {
  if (!trigger) trigger = GetComponent<engine::CircleCollider2D>();
  std::shared_ptr<const BoostData> editor = BoostDataHolder::Asset(boostData);
  upgradableData = BoostDataHolder::InitializeData(editor.get());
}

// Taking the pickup turns the trigger off, so it must come back on each time the object is enabled
// again.
void Boost::OnEnable() {
  if (trigger) trigger->setEnabled(true);
}

void Boost::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  const int layer = other->gameObject()->layer();
  // Touching the ground or something on the pickup's own layer only announces the spawn; the
  // pickup stays ready to be taken.
  if (Weapons::Pickups::OnLayer(layers.walkableLayer, layer) || layer == gameObject()->layer())
    Events::OnSpawnBoost(this);
  if (!Weapons::Pickups::OnLayer(layers.bodyLayerMask, layer)) return;
  // Turned off at the first body part, so that the fighter's other limbs do not take the same
  // pickup again.
  if (trigger) trigger->setEnabled(false);
  engine::GameObject* part = other->gameObject();
  // A limb finds its fighter by searching upward, while a part without a parent must carry the
  // Player itself.
  auto* fighter =
      part->transform()->parent() ? part->GetComponentInParent<Person::Player>() : part->GetComponent<Person::Player>();
  if (!fighter) return;
  Events::OnRisedBoost(this, fighter->current.get());
  JetActivation(*fighter);
  AmebaActivation(*fighter);
  Weapons::WeaponReport::PickupTaken(type == BoostType::Jet ? "jet" : "ameba", fighter->current.get());
  if (Weapons::Pickups::IsLocalSide(*fighter))
    if (AchievementStats* stats = AchievementStats::instance) stats->IncrementLocalStat(StatName::takeBonus, 1, false);
  gameObject()->SetActive(false);
}

// The upgrade is added to the base time: 5 s with an upgrade of 1.5 s gives 6.5 s.
float Boost::JetTime(const Person::Player& fighter) const {
  const bool isLocal = Weapons::Pickups::IsLocalSide(fighter);
  return upgradableData.jetWorkTime + Weapons::Pickups::BonusUpgrade(Upgrades::BonusType::jetPack, isLocal).time;
}

void Boost::JetActivation(Person::Player& fighter) {
  if (type != BoostType::Jet) return;
  // The counter is added once and reused, so later jets of this fighter go through the same one.
  auto* counter = fighter.GetComponent<BoostCounter>();
  if (!counter) counter = fighter.gameObject()->AddComponent<BoostCounter>();
  // The picture is optional: without a chest body or a prefab name it stays null and the flight is
  // still started.
  engine::GameObject* picture = nullptr;
  if (engine::Rigidbody2D* chest = fighter.ChestRB()) {
    if (!propertyes.JetSpritePrefab.name.empty()) picture = propertyes.JetSpritePrefab.Instantiate(chest->transform());
    if (picture) {
      // Set after the picture is hung on the chest, so these values are relative to the chest.
      picture->transform()->setLocalPosition(propertyes.JetSpritePrefabLocalPosition);
      picture->transform()->setLocalScale(propertyes.JetSpritePrefabScale);
      picture->transform()->setLocalRotation(0);
    }
  }
  hashedRectTransform = picture;
  Weapons::WitcherBonusMultiplicator::HeraltBonus(&fighter);
  // The callbacks hold a Ref and check it when they run, because the fighter may be gone before
  // the flight ends. They capture nothing of the pickup, which is switched off right after the
  // take.
  engine::Ref<Person::Player> flyer = &fighter;
  counter->CountBoost(
      [flyer] {
        if (Person::Player* f = flyer.get()) f->DjetPack();
      },
      JetTime(fighter),
      [flyer] {
        if (Person::Player* f = flyer.get()) f->DjetPackEnd();
      },
      picture);
}

void Boost::AmebaActivation(Person::Player& fighter) {
  if (type != BoostType::Ameba) return;
  engine::GameObject* made = FoundationServices::SpawnPooled(propertyes.amoeba, transform()->position(), 0.0f);
  SuperAmeba* ameba = made ? made->GetComponent<SuperAmeba>() : nullptr;
  // The pickup is used up even then, since the caller goes on to report the take and switch it
  // off.
  if (!ameba) {
    engine::Log::Warning("Boost: no ameba template; the ameba boost does nothing");
    return;
  }
  hashedAmeba = ameba;
  // The tuning is handed over before the hunt starts.
  ameba->data = upgradableData;
  made->transform()->setPosition(transform()->position());
  Weapons::WitcherBonusMultiplicator::HeraltBonus(&fighter);
  ameba->StartHunting(fighter.current.get(), upgradableData.amebaSpeed, upgradableData.amebaWorkTime,
                      upgradableData.amebaHp);
}

}  // namespace Brawler::Boosts
