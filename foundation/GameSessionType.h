#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The kind of the current session, stored as its number.
enum class GameSessionType : int { None, Tutorial, PVPOneVSOne, PVEOneVSOne, StoryMode1, PVEDeathmatch };

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::GameSessionType> {
  static constexpr std::array<const char*, 6> names = {"None",        "Tutorial",   "PVPOneVSOne",
                                                       "PVEOneVSOne", "StoryMode1", "PVEDeathmatch"};
};
