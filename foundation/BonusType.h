#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler::Upgrades {

/// The bonus kinds of the upgrades and the boost pickups.
enum class BonusType : int { firstAid, amoeba, invis, onePunch, jetPack, antiGrav };

}  // namespace Brawler::Upgrades

template <>
struct Brawler::EnumNames<Brawler::Upgrades::BonusType> {
  static constexpr std::array<const char*, 6> names = {"firstAid", "amoeba",  "invis",
                                                       "onePunch", "jetPack", "antiGrav"};
};
