#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The guns, shared by weapons, upgrades, sounds and saves; stored as a 32-bit integer.
enum class WeaponType : int {
  AcidGun,
  FlareGun,
  LaserGun,
  Pistol,
  SawGun,
  GrenadeLauncher,
  CrabGun,
  MachineGun,
  ShotGun,
  DragonGun,
  None
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::WeaponType> {
  static constexpr std::array<const char*, 11> names = {"AcidGun", "FlareGun",        "LaserGun", "Pistol",
                                                        "SawGun",  "GrenadeLauncher", "CrabGun",  "MachineGun",
                                                        "ShotGun", "DragonGun",       "None"};
};
