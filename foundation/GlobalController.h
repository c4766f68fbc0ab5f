#pragma once

#include <memory>

#include "foundation/LevelSettings.h"
#include "platform/core/Component.h"

namespace Brawler {

class GlobalController : public engine::Component {
 public:
  static inline GlobalController* instance = nullptr;
  std::shared_ptr<LevelSettings> gameSettings;

  /// Whether the profile, the upgrades and the local statistics are kept as plain JSON files.
  static bool JsonSaves();
  /// Switches on the save-error panel, when there is a global controller.
  static void ShowSaveError();
};

}  // namespace Brawler
