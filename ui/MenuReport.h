#pragma once
// The menu's part of the run report's "screen" section: which panel is open, the centred card and
// which buttons can be pressed.
#include <nlohmann/json.hpp>

namespace Brawler {

class MenuReport {
 public:
  static void Register();
  /// The state of the menu of the loaded scenes; null when there is none.
  static nlohmann::ordered_json Describe();
};

}  // namespace Brawler
