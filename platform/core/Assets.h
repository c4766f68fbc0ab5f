#pragma once
// The data assets folder (assets/ of the source tree unless the BRAWLER_ASSETS_DIR environment
// variable or the game says otherwise) and small helpers to read files from it.
#include <optional>
#include <string>

namespace engine {

class Assets {
 public:
  static std::string Root();
  static void SetRoot(const std::string& folder);
  /// The full path of a file under the assets folder ("scenes/Menu.json").
  static std::string Path(const std::string& relative);
  static bool Exists(const std::string& relative);
  /// The whole text of an asset file, or nothing when it is missing or unreadable (logged).
  static std::optional<std::string> ReadText(const std::string& relative);
};

/// Reads a whole file; nothing when it can't be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);
/// Reads a regular file of at most `maxBytes`; a FIFO, a device or a folder in its place is refused at
/// once (never waited on), with the reason in *error.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* error);

}  // namespace engine
