#pragma once

#include <vector>

#include "foundation/HeroType.h"

namespace Brawler {

struct Settings;

/// Finds a locked hero whose price the player's balance matches exactly, so that the menu's carousel
/// can show it.
class CheckForCharacter {
 public:
  virtual ~CheckForCharacter() = default;

  /// With souls, the last card (in store order) whose souls price equals `souls` and whose hero is in
  /// `closed`; otherwise the same with coins; `None` when nothing matches or `closed` is absent or empty.
  static HeroType GetCharacter(int coins, int souls, const Settings& settings, const std::vector<HeroType>* closed);
};

}  // namespace Brawler
