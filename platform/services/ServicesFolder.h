#pragma once
// The folder where the outside services keep their own files (the analytics log, the last good
// remote configuration). It is kept apart from the player's data folder, which a first start wipes.
// Strongest first: the path given by Set(), the BRAWLER_SERVICES_DIR environment variable, the
// data folder's path with "-services" appended.
#include <string>

namespace engine {

class ServicesFolder {
 public:
  static void Set(const std::string& path);
  /// The folder's path without a trailing slash; empty when no folder can be worked out.
  static std::string Path();
  /// Creates the folder with its parents; false with the reason in *error on failure.
  static bool Ensure(std::string* error = nullptr);
};

}  // namespace engine
