#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brawler {

struct Options {
  bool headless = false;
  double frameTime = 1.0 / 60.0;
  int width = 1280;  // --size: the window's or the off-screen picture's size in pixels
  int height = 720;
  long frames = -1;  // -1: until the game quits
  std::string scene;
  std::string dataDir;
  std::string reportPath;
  std::string screenshotPath;
  std::vector<long> screenshotFrames;  // pictures during the run (--screenshot-at), ascending, once each
  std::string inputScript;
  std::string server;   // HOST:PORT of the room server
  std::string session;  // a session type to start at once
  std::string level;    // the level of its list the session plays (--level)
  /// --net online|offline: what the internet check reports instead of the machine's interfaces.
  std::optional<bool> online;
  /// --seed N: every random draw of the run comes from N (two runs alike play alike).
  std::optional<std::uint32_t> seed;
  /// --cheats (debug builds only): shows the developer test panel's button in the menu.
  bool cheats = false;
  bool help = false;
};

/// Parses the arguments; on a bad option returns nothing and sets `error` to a one-line message.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// Where the picture of frame `frame` goes: `file` with the frame number before its extension
/// ("shots/arena.png", 120 -> "shots/arena-120.png").
std::string ScreenshotPathAt(const std::string& file, long frame);

/// The text of --help.
std::string UsageText();

}  // namespace Brawler
