#pragma once

#include <string>

namespace engine {

// The game's persistent data folder. Where it is, strongest first: the path given by
// Set() (the --data-dir option), the BRAWLER_DATA_DIR environment variable,
// $XDG_DATA_HOME/brawler-devur, $HOME/.local/share/brawler-devur.
//
// A folder becomes the game's own when Ensure() marks it with the file ".brawler-data";
// only a marked folder is ever wiped.
class DataFolder {
 public:
  static constexpr const char* MarkerName = ".brawler-data";
  // The preferences file lives in the data folder too; a wipe keeps it, as it keeps the marker.
  static constexpr const char* PrefsFileName = "prefs.json";

  // Overrides the folder (the --data-dir option); an empty path removes the override.
  static void Set(const std::string& path);

  // The absolute, normalised folder path without a trailing slash. Empty only when no folder
  // can be worked out at all (no override, no environment, no home folder).
  static std::string Path();

  // Creates the folder with its parents and marks it as the game's own. Refuses "/", the
  // home folder, and a folder that already holds files but no marker (it is someone else's).
  // On failure returns false with the reason in *error (or on stderr when error is null).
  static bool Ensure(std::string* error = nullptr);

  // True only for a folder holding the marker; always false for "", "/" and the home folder.
  static bool IsOwnFolder(const std::string& path);

  // Deletes everything inside the data folder except the marker and the preferences file.
  // Symbolic links are deleted themselves, never followed. Refuses unless IsOwnFolder(Path()).
  static bool WipeContents(std::string* error = nullptr);
};

}  // namespace engine
