#pragma once

#include <optional>
#include <string>

namespace Brawler {

/// The achievements section of the main save; its texts are null until the achievements write them.
struct AchievementsSave {
  std::optional<std::string> statusJson;
  std::optional<std::string> customStatusJson;
  std::optional<std::string> statistics;

  template <class V>
  void Fields(V& v) {
    v("statusJson", statusJson);
    v("customStatusJson", customStatusJson);
    v("statistics", statistics);
  }
};

}  // namespace Brawler
