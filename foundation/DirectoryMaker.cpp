/*
 * Creates folders after asking a replaceable inspector, and reports file system failures by return
 * value and message.
 */
#include "foundation/DirectoryMaker.h"

#include <filesystem>

namespace Brawler {

namespace fs = std::filesystem;

bool DirectoryInspector::IsDirectoryExist(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool DirectoryMaker::CreateDirectory(const std::string& path, std::string* error) {
  if (inspector && inspector->IsDirectoryExist(path)) return true;
  std::error_code ec;
  fs::create_directories(path, ec);
  // ec is tested first because is_directory overwrites it, which would lose the reason.
  if (ec || !fs::is_directory(path, ec)) {
    if (error) *error = "cannot create folder " + path + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

}  // namespace Brawler
