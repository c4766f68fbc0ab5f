/*
 * Works out the services' folder afresh on each call, so a later Set takes effect at once.
 */
#include "platform/services/ServicesFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/os/DataFolder.h"

namespace engine {

namespace {
std::string& Override() {
  static std::string path;
  return path;
}

std::string Normalised(const std::string& path) {
  // With /srv as the working directory, "a/../b/" becomes "/srv/b"; a lone "/" is kept.
  std::string text = std::filesystem::absolute(path).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}
}  // namespace

void ServicesFolder::Set(const std::string& path) { Override() = path; }

std::string ServicesFolder::Path() {
  if (!Override().empty()) return Normalised(Override());
  // An empty variable counts as unset.
  if (const char* env = std::getenv("BRAWLER_SERVICES_DIR"); env && *env) return Normalised(env);
  const std::string data = DataFolder::Path();
  if (data.empty() || data == "/") return {};
  // "/x/save" gives "/x/save-services", a sibling that survives wiping the data folder.
  return data + "-services";
}

bool ServicesFolder::Ensure(std::string* error) {
  const std::string path = Path();
  if (path.empty()) {
    if (error) *error = "no folder for the services' files";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Also confirms that the path really is a directory.
  if (ec || !std::filesystem::is_directory(path, ec)) {
    if (error) *error = "the services' folder " + path + " could not be made: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
