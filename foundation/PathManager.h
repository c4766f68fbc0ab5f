#pragma once

#include <string>

namespace Brawler {

/// Folder paths of the data files.
class PathManager {
 public:
  /// The persistent data folder followed by "/Save/Characters/".
  static std::string GetCharacterPath();
  /// The persistent data folder followed by "/Save/Bot/".
  static std::string GetBotPath();
  /// The persistent data folder itself (no trailing slash).
  static std::string PersistentDataPath();
};

}  // namespace Brawler
