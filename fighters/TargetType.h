#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler::Targets {

/// Whose fighter a target is.
enum class TargetType : int { Player = 0, Bot = 1 };

}  // namespace Brawler::Targets

template <>
struct Brawler::EnumNames<Brawler::Targets::TargetType> {
  static constexpr std::array<const char*, 2> names = {"Player", "Bot"};
};
