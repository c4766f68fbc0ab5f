#pragma once
// Saves pictures as PNG files so that a crash mid-write never leaves a broken file in place.
#include <string>

struct SDL_Surface;

namespace engine {

class PngWriter {
 public:
  /// Writes the surface to `path` + ".tmp" and renames it into place. False with a log line when
  /// it cannot be written (no temporary file is left behind).
  static bool Save(SDL_Surface* surface, const std::string& path);
};

}  // namespace engine
