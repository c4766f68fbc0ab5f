#pragma once
// The report of a run (`brawler --report FILE`): frames, game time and the loaded scenes, plus the
// sections that parts of the game add (each a function that describes its state at exit).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class RunReport {
 public:
  using Provider = std::function<nlohmann::ordered_json()>;
  /// Adds (or replaces) a section of the report; its provider is called when the report is made.
  static void AddSection(const std::string& key, Provider provider);
  static void RemoveSection(const std::string& key);
  /// Every section's current value, in the order they were added.
  static nlohmann::ordered_json CollectSections();
};

}  // namespace engine
