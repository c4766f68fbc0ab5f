#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler::Roulette {

/// The rarity of a roulette prize, stored as its number.
enum class ItemType : int { normal, rare, epic, legendary };

}  // namespace Brawler::Roulette

template <>
struct Brawler::EnumNames<Brawler::Roulette::ItemType> {
  static constexpr std::array<const char*, 4> names = {"normal", "rare", "epic", "legendary"};
};
