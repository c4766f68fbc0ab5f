#pragma once
// What the run report's "hazards" section tells of the current level: per hazard object, its kind
// and what it did (shots, beams, breaks, blasts, presses, teleports, drops, way points reached and
// the one it heads for). The counts start over when a level of another name loads; a round's reload of the same level
// keeps them.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Component;
}

namespace Brawler::Hazards {

class HazardReport {
 public:
  struct Entry {
    std::string kind;
    int shots = 0, beams = 0, breaks = 0, blasts = 0, presses = 0, teleports = 0, drops = 0, reached = 0;
    int waypoint = -1;
  };
  /// The entry of a hazard (by its object's path in the scene), made on first use.
  static Entry& Of(const engine::Component& hazard, const char* kind);
  /// The entry under this key, or null.
  static const Entry* Find(const std::string& key);
  static void SceneStarted(const std::string& scene);
  static void Clear();
  static nlohmann::ordered_json Describe();
  /// Adds the section to the run report (once).
  static void Register();
  /// The key of a hazard: the names of its object and its parents, "/"-joined.
  static std::string KeyOf(const engine::Component& hazard);

 private:
  struct State {
    std::string scene;
    std::map<std::string, Entry> entries;
  };
  static State& S();
};

}  // namespace Brawler::Hazards
