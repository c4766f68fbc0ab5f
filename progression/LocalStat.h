#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The counters of the local statistics screen.
enum class LocalStat : int { pve, pvp, victories, koweapons, quests, hand, achievements };

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::LocalStat> {
  static constexpr std::array<const char*, 7> names = {"pve",    "pvp",  "victories",   "koweapons",
                                                       "quests", "hand", "achievements"};
};
