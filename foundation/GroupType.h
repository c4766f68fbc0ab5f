#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler::Roulette {

/// The roulette's prize groups, stored as their numbers.
enum class GroupType : int { coins, skins, epickSkinsAndLevelPacks, energy, premium, souls };

}  // namespace Brawler::Roulette

template <>
struct Brawler::EnumNames<Brawler::Roulette::GroupType> {
  static constexpr std::array<const char*, 6> names = {"coins",  "skins",   "epickSkinsAndLevelPacks",
                                                       "energy", "premium", "souls"};
};
