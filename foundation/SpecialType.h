#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// A hero's special ability (set on the hero's templates).
enum class SpecialType : int {
  none,
  PoisonIvy,
  Aquaman,
  Witcher,
  WonderWoman,
  HarleyQueen,
  Rick,
  Deadpool,
  JackSparrow
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::SpecialType> {
  static constexpr std::array<const char*, 9> names = {
      "none", "PoisonIvy", "Aquaman", "Witcher", "WonderWoman", "HarleyQueen", "Rick", "Deadpool", "JackSparrow"};
};
