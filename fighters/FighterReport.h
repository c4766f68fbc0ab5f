#pragma once
// The "fighters" section of the run report: every fighter with its name, position, the torso's angle
// from upright, health, whether it is alive and the kind of
// gun it holds (null without one).
#include <functional>
#include <nlohmann/json.hpp>

namespace Brawler::Person {
class Player;
}

namespace Brawler {

class FighterReport {
 public:
  static nlohmann::ordered_json Describe();
  /// Adds what a kind of fighter has to say of itself to its entry (bots: their brain's state).
  static inline std::function<void(const Person::Player&, nlohmann::ordered_json&)> describeMore;
  /// Adds the section to the run report.
  static void Register();
};

}  // namespace Brawler
