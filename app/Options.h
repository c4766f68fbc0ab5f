#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <vector>

namespace Brawler {

struct Options {
  bool headless = false;
  double frameTime = 1.0 / 60.0;
  long frames = -1;  // -1: until the game quits
  std::string scene;
  std::string dataDir;
  std::string reportPath;
  std::string screenshotPath;
  std::string inputScript;
  bool help = false;
};

/// Parses the arguments; on a bad option returns nothing and sets `error` to a one-line message.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
std::string UsageText();

}  // namespace Brawler
