#include "platform/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::string& RootOverride() {
  static std::string root;
  return root;
}
}  // namespace

std::string Assets::Root() {
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("BRAWLER_ASSETS_DIR"); env && *env) return env;
#ifdef BRAWLER_DEFAULT_ASSETS_DIR
  return BRAWLER_DEFAULT_ASSETS_DIR;
#else
  return "assets";
#endif
}

void Assets::SetRoot(const std::string& folder) { RootOverride() = folder; }

std::string Assets::Path(const std::string& relative) { return Root() + "/" + relative; }

bool Assets::Exists(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Path(relative), ec);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
  auto text = ReadWholeFile(Path(relative));
  if (!text) Log::Error("Asset '" + relative + "' could not be read from " + Root());
  return text;
}

}  // namespace engine
