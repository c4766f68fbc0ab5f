#pragma once

namespace Brawler {

/// The run report's "services" section: remote configuration's answer, the chosen ad service and
/// the ad on screen, and whether the game counts itself online.
class ServicesReport {
 public:
  static void Register();
};

}  // namespace Brawler
