#pragma once

#include <string>

namespace engine {

// Writes a whole file so that a crash at any moment leaves either the old file or the new one:
// a temporary file in the same folder, flushed and synced, then renamed over the target.
class AtomicFile {
 public:
  // On failure *error says why and *errorNumber (when given) holds the system's error number.
  static bool Write(const std::string& path, const std::string& content, std::string* error,
                    int* errorNumber = nullptr);
  // How many writes this process has begun (for tests and benchmarks that count disk writes).
  static long Writes();
};

}  // namespace engine
