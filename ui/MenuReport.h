#pragma once
// The menu's part of the run report's "screen" section: which panel is open, the centred card and
// which buttons can be pressed; in the store, where its pieces stand on the screen.
#include <nlohmann/json.hpp>

namespace Brawler {

class HeroStore;

class MenuReport {
 public:
  static void Register();
  /// The state of the menu of the loaded scenes; null when there is none.
  static nlohmann::ordered_json Describe();
  /// The store's pieces as the player sees them, in screen pixels (origin bottom left), each as
  /// {"name", "rect": [x, y, width, height]}: the title's line, the name bar, the cards on the screen,
  /// the store's buttons under them (shown or not: one hero's are hidden while another's are up) and
  /// the menu's buttons, counters and gift corner that stand beside them.
  static nlohmann::ordered_json StoreLayout(const HeroStore& store);
};

}  // namespace Brawler
