#pragma once
// The run report's "screen" section: what the player sees, put together from parts that each screen
// adds under its own key ("menu", "results", "hud"...), so several screens share one section.
#include <string>

#include "platform/core/RunReport.h"

namespace Brawler {

class ScreenReport {
 public:
  /// Adds (or replaces) a part of the "screen" section; the section is registered with the first part.
  static void AddPart(const std::string& key, engine::RunReport::Provider provider);
  static void RemovePart(const std::string& key);
  /// Every part's current value, in the order they were added.
  static nlohmann::ordered_json Section();
};

}  // namespace Brawler
