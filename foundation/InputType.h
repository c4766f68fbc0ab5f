#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The control layouts, stored as their numbers in the profile.
enum class InputType : int { fixedJoysticks, floatJoysticks, moveAndShoot, joyAndButs, joystJump };

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::InputType> {
  static constexpr std::array<const char*, 5> names = {"fixedJoysticks", "floatJoysticks", "moveAndShoot", "joyAndButs",
                                                       "joystJump"};
};
