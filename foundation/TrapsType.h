#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The trap kinds (damage sounds and contact damage).
enum class TrapsType : int { None, Thorns, Saw, Bomb };

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::TrapsType> {
  static constexpr std::array<const char*, 4> names = {"None", "Thorns", "Saw", "Bomb"};
};
