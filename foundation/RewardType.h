#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler::Roulette {

/// What a roulette prize gives, stored as its number.
enum class RewardType : int { coins, skins, epickSkins, levelPacks, energy, premium, souls };

}  // namespace Brawler::Roulette

template <>
struct Brawler::EnumNames<Brawler::Roulette::RewardType> {
  static constexpr std::array<const char*, 7> names = {"coins",  "skins",   "epickSkins", "levelPacks",
                                                       "energy", "premium", "souls"};
};
