/*
 * Works out which fighter a target stands for from the components and name of its own object, then
 * answers queries on health, gun and position. Awake runs OnValidate first, as the queries read
 * the health and gunpos it fills; Initialization then sets only player or bot.
 */
#include "fighters/Target.h"

#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/Health.h"
#include "foundation/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Brawler::Targets {

void Target::Awake() {
  OnValidate();
  Initialization();
}

void Target::OnValidate() {
  if (!health) health = GetComponent<HealthSystem::Health>();
  if (!gunpos) gunpos = GetComponent<GunPosition>();
  if (heroType != HeroType::None) return;
  const std::string& objectName = gameObject()->name();
  // The first table name found anywhere in the object's name wins, so table order matters where
  // one name contains another.
  for (const char* name : EnumNames<HeroType>::names) {
    if (objectName.find(name) == std::string::npos) continue;
    heroType = EnumFromName<HeroType>(name).value_or(HeroType::None);
    break;
  }
  if (heroType == HeroType::None) FoundationServices::DebugLog("Hero type error");
}

void Target::Initialization() {
  if (type == TargetType::Bot)
    bot = GetComponent<HealthSystem::Health>();
  else
    player = GetComponent<HealthSystem::Health>();
}

float Target::TargetHealth() const { return health ? health->health : 0.0f; }

bool Target::HasGun() const { return gunpos && gunpos->hasGun; }

engine::Vector2 Target::Position() const { return transform()->position(); }

}  // namespace Brawler::Targets
