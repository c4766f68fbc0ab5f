#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The themed level packs, in the order the roulette opens them; the level-pack panel offers the
/// first four.
enum class LevelPackType : int { Asia, City, Fantasy, Space, Demo };

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::LevelPackType> {
  static constexpr std::array<const char*, 5> names = {"Asia", "City", "Fantasy", "Space", "Demo"};
};
