#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The interface languages, stored as their numbers.
enum class Languages : int { none, en, ptBR };

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::Languages> {
  static constexpr std::array<const char*, 3> names = {"none", "en", "ptBR"};
};
