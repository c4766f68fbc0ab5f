#pragma once

#include <string>

namespace engine {

// Writes a whole file so that a crash at any moment leaves either the old file or the new one:
// a temporary file in the same folder, flushed and synced, then renamed over the target.
class AtomicFile {
 public:
  static bool Write(const std::string& path, const std::string& content, std::string* error);
};

}  // namespace engine
