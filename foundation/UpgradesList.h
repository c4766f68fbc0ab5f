#pragma once

#include <cmath>
#include <vector>

#include "foundation/BonusType.h"
#include "foundation/ShieldType.h"
#include "foundation/UpgradeField.h"
#include "foundation/WeaponType.h"

namespace Brawler::Upgrades {

/// What the three progress records share: stats reached by stat kind, and the target test. `Derived`
/// lists its stats in `Stat(field)` (null for a value outside the kind).
template <class Derived, class Field>
struct UpgradeProgress {
  int level = 0;        // purchases made in the tier being bought
  int currentTier = 0;  // tiers completed: 0 to 2 while buying, 3 once finished

  void AddValue(Field field, float value) {
    if (float* stat = Self().Stat(field)) *stat += value;
  }
  float GetValue(Field field) const {
    const float* stat = const_cast<Derived&>(Self()).Stat(field);
    return stat ? *stat : 0;
  }
  void SetValue(Field field, float value) {
    if (float* stat = Self().Stat(field)) *stat = value;
  }
  /// Every stat, `level` and `currentTier` back to 0.
  void ClearAll() {
    for (size_t i = 0; i < EnumCount<Field>(); ++i) SetValue(static_cast<Field>(i), 0);
    level = 0;
    currentTier = 0;
  }
  /// Whether the stat is still short of its cumulative target through the tier being bought; `item`
  /// is the item's setting (anything with GetTierEndValue(field, tier)).
  template <class Setting>
  bool CanUpgradeField(Field field, const Setting& item) const {
    if (!const_cast<Derived&>(Self()).Stat(field)) return false;
    return CheckValue(GetValue(field), item.GetTierEndValue(field, 0), item.GetTierEndValue(field, 1),
                      item.GetTierEndValue(field, 2));
  }

 private:
  bool CheckValue(float leftSide, float tier1, float tier2, float tier3) const {
    float target = std::abs(tier1 + tier2 + tier3);
    if (currentTier == 0)
      target = std::abs(tier1);
    else if (currentTier == 1)
      target = std::abs(tier1 + tier2);
    return std::abs(std::abs(leftSide) - target) > 0.0001f;
  }
  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

/// One weapon kind's upgrade progress for one side: deltas added to the gun's base values, and where
/// the item stands in its tiers.
struct WeaponUpgradeData : UpgradeProgress<WeaponUpgradeData, WeaponUpgradeField> {
  WeaponType type = WeaponType::AcidGun;
  float damage = 0, spread = 0, rate = 0, distance = 0, extraShot = 0, bulletLifeTime = 0, cooldown = 0, extraBurst = 0,
        crabSpeed = 0;

  float Damage() const { return damage; }
  float Spread() const { return spread; }
  float Rate() const { return rate; }
  float Distance() const { return distance; }
  float ExtraShot() const { return extraShot; }
  float BulletLifeTime() const { return bulletLifeTime; }
  float Cooldown() const { return cooldown; }
  float ExtraBurst() const { return extraBurst; }
  float CrabSpeed() const { return crabSpeed; }

  float* Stat(WeaponUpgradeField field) {
    switch (field) {
      case WeaponUpgradeField::damage:
        return &damage;
      case WeaponUpgradeField::rate:
        return &rate;
      case WeaponUpgradeField::distance:
        return &distance;
      case WeaponUpgradeField::spread:
        return &spread;
      case WeaponUpgradeField::extraShot:
        return &extraShot;
      case WeaponUpgradeField::bulletLifeTime:
        return &bulletLifeTime;
      case WeaponUpgradeField::cooldown:
        return &cooldown;
      case WeaponUpgradeField::extraBurst:
        return &extraBurst;
      case WeaponUpgradeField::crabSpeed:
        return &crabSpeed;
    }
    return nullptr;
  }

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

struct ShieldUpgradeData : UpgradeProgress<ShieldUpgradeData, ShieldUpgradeField> {
  ShieldType type = ShieldType::basic;
  float resistance = 0, hp = 0, damage = 0, distance = 0, reflect = 0;

  float Resistance() const { return resistance; }
  float Hp() const { return hp; }
  float Damage() const { return damage; }
  float Distance() const { return distance; }
  float Reflect() const { return reflect; }

  float* Stat(ShieldUpgradeField field) {
    switch (field) {
      case ShieldUpgradeField::hp:
        return &hp;
      case ShieldUpgradeField::resistance:
        return &resistance;
      case ShieldUpgradeField::damage:
        return &damage;
      case ShieldUpgradeField::distance:
        return &distance;
      case ShieldUpgradeField::reflect:
        return &reflect;
    }
    return nullptr;
  }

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

struct BonusUpgradeData : UpgradeProgress<BonusUpgradeData, BonusUpgradeField> {
  BonusType type = BonusType::firstAid;
  float hitPointAid = 0, time = 0, bulletHp = 0;

  float HitPointAid() const { return hitPointAid; }
  float Time() const { return time; }
  float BulletHp() const { return bulletHp; }

  float* Stat(BonusUpgradeField field) {
    switch (field) {
      case BonusUpgradeField::time:
        return &time;
      case BonusUpgradeField::hp:
        return &hitPointAid;
      case BonusUpgradeField::bulletHp:
        return &bulletHp;
    }
    return nullptr;
  }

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
