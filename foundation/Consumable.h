#pragma once

namespace Brawler {

/// The consumables section of the main save.
struct Consumable {
  int coins = 0;
  int souls = 0;
  int energy = 0;

  template <class V>
  void Fields(V& v) {
    v("coins", coins);
    v("souls", souls);
    v("energy", energy);
  }
};

}  // namespace Brawler
