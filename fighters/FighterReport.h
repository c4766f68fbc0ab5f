#pragma once
// The "fighters" section of the run report: every fighter with its name, position, the torso's angle
// from upright, health and whether it is alive.
#include <nlohmann/json.hpp>

namespace Brawler {

class FighterReport {
 public:
  static nlohmann::ordered_json Describe();
  /// Adds the section to the run report.
  static void Register();
};

}  // namespace Brawler
