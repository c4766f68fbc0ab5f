#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler::Upgrades {

/// The shield kinds of the upgrades and the shield pickups.
enum class ShieldType : int { basic, shock, thorns, mirror };

}  // namespace Brawler::Upgrades

template <>
struct Brawler::EnumNames<Brawler::Upgrades::ShieldType> {
  static constexpr std::array<const char*, 4> names = {"basic", "shock", "thorns", "mirror"};
};
