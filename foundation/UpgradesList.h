#pragma once

#include <vector>

#include "foundation/WeaponType.h"
#include "foundation/BonusType.h"
#include "foundation/ShieldType.h"

namespace Brawler::Upgrades {

/// One weapon kind's upgrade progress for one side: deltas added to the gun's base values, and where
/// the item stands in its tiers.
struct WeaponUpgradeData {
  WeaponType type = WeaponType::AcidGun;
  float damage = 0, spread = 0, rate = 0, distance = 0, extraShot = 0, bulletLifeTime = 0, cooldown = 0,
        extraBurst = 0, crabSpeed = 0;
  int level = 0;
  int currentTier = 0;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("damage", damage);
    v("spread", spread);
    v("rate", rate);
    v("distance", distance);
    v("extraShot", extraShot);
    v("bulletLifeTime", bulletLifeTime);
    v("cooldown", cooldown);
    v("extraBurst", extraBurst);
    v("crabSpeed", crabSpeed);
    v("level", level);
    v("currentTier", currentTier);
  }
};

struct ShieldUpgradeData {
  ShieldType type = ShieldType::basic;
  float resistance = 0, hp = 0, damage = 0, distance = 0, reflect = 0;
  int level = 0;
  int currentTier = 0;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("resistance", resistance);
    v("hp", hp);
    v("damage", damage);
    v("distance", distance);
    v("reflect", reflect);
    v("level", level);
    v("currentTier", currentTier);
  }
};

struct BonusUpgradeData {
  BonusType type = BonusType::firstAid;
  float hitPointAid = 0, time = 0, bulletHp = 0;
  int level = 0;
  int currentTier = 0;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("hitPointAid", hitPointAid);
    v("time", time);
    v("bulletHp", bulletHp);
    v("level", level);
    v("currentTier", currentTier);
  }
};

/// One side's upgrade state: the unit of the upgrades file and of the online upgrades call.
struct UpgradesList {
  std::vector<WeaponUpgradeData> weaponUpgrades;
  std::vector<ShieldUpgradeData> shieldUpgrades;
  std::vector<BonusUpgradeData> bonusUpgrades;

  template <class V>
  void Fields(V& v) {
    v("weaponUpgrades", weaponUpgrades);
    v("shieldUpgrades", shieldUpgrades);
    v("bonusUpgrades", bonusUpgrades);
  }
};

}  // namespace Brawler::Upgrades
