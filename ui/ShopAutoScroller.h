#pragma once
// Scrolls the hero carousel to a locked hero the player can just pay for: the last card whose souls
// price equals the souls balance, else whose coin price equals the coin balance (the roster's price
// match).
#include "progression/CheckForCharacter.h"

namespace Brawler {

struct Settings;
class ScrollPositionController;

class ShopAutoScroller : public CheckForCharacter {
 public:
  /// The index of the matching hero's card in the store's card list, or -1 when none matches.
  static int FindIndex(int coins, int souls, const Settings& settings);
  /// Scrolls to the matching hero's card; false (and no scroll) when none matches.
  static bool ScrollPosition(ScrollPositionController* scroll, int coins, int souls, const Settings& settings);
};

}  // namespace Brawler
