/*
 * Lists the upgradable stats of three item families, each with a table of names in the same order
 * as its enumerators. As the numbers are what is stored, a new stat belongs at the end of both
 * lists; one put in between would shift those after it.
 */
#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler::Upgrades {

/// The stats an upgrade tier can raise, per item family; stored as their numbers.
enum class WeaponUpgradeField : int {
  damage,
  rate,
  distance,
  spread,
  extraShot,
  bulletLifeTime,
  cooldown,
  extraBurst,
  crabSpeed
};

// Numbers mean something only within their family: damage is 2 here but 0 for weapons.
enum class ShieldUpgradeField : int { hp, resistance, damage, distance, reflect };

enum class BonusUpgradeField : int { time, hp, bulletHp };

}  // namespace Brawler::Upgrades

template <>
struct Brawler::EnumNames<Brawler::Upgrades::WeaponUpgradeField> {
  // The size is fixed, so a tenth name would not compile, while a missing one would leave a null
  // pointer.
  static constexpr std::array<const char*, 9> names = {
      "damage", "rate", "distance", "spread", "extraShot", "bulletLifeTime", "cooldown", "extraBurst", "crabSpeed"};
};

template <>
struct Brawler::EnumNames<Brawler::Upgrades::ShieldUpgradeField> {
  static constexpr std::array<const char*, 5> names = {"hp", "resistance", "damage", "distance", "reflect"};
};

template <>
struct Brawler::EnumNames<Brawler::Upgrades::BonusUpgradeField> {
  static constexpr std::array<const char*, 3> names = {"time", "hp", "bulletHp"};
};
