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
  // As Write, and the file at `path` before it becomes `keepOldAs` (replacing what is there) in the
  // same step: the old file takes that second name instead of being copied, so one sync of the new
  // text and one of the folder make both durable. A crash leaves the old file (with the old copy,
  // or with itself as the copy) or the new file with the old one as its copy. Where the file system
  // has no second names the old text is copied over `keepOldAs` as Write would; a copy that cannot
  // be kept is said in *copyError and does not stop the write.
  static bool Replace(const std::string& path, const std::string& content, const std::string& keepOldAs,
                      std::string* error, int* errorNumber, std::string* copyError);
  // How many writes this process has begun (for tests and benchmarks that count disk writes).
  static long Writes();
};

}  // namespace engine
