#pragma once

#include <optional>
#include <vector>

#include "foundation/UpgradesList.h"

namespace Brawler {

/// A complete upgrade state that bots of one bot level use.
struct BotUpgradeTemplate {
  int level = 0;
  std::optional<Upgrades::UpgradesList> settings;

  template <class V>
  void Fields(V& v) {
    v("level", level);
    v("settings", settings);
  }
};

/// The upgrade tables asset. Of it, start-up uses the bot upgrade sets; the tiers and prices come with
/// the upgrades screen.
struct UpgradeSettings {
  std::vector<BotUpgradeTemplate> botUpgrades;

  /// Copies the bot upgrade set of `botLevel` (the profile's bot level) into the other side's lists
  /// (saves nothing).
  void SetBotSettings(Upgrades::UpgradesList& otherPlayer, int botLevel) const;

  template <class V>
  void Fields(V& v) {
    v("botUpgrades", botUpgrades);
  }
};

}  // namespace Brawler
