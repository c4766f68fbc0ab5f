#pragma once

namespace Brawler {

/// The roulette-modifier section of the main save. The main save only stores and loads it; its
/// counters, dates and group modifiers arrive with the roulette.
struct RouletteModificationsAsset {
  template <class V>
  void Fields(V& /*v*/) {}
};

}  // namespace Brawler
