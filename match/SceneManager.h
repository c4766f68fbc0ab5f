#pragma once
// The pick of the next bot level: easy levels first, in order, until the bot difficulty record says
// twelve bot games were played; then a random normal level. Played levels are kept in the profile
// and each list starts over once every level of it was played.
#include <string>
#include <vector>

namespace Brawler::Project::SceneManager {

class SceneManager {
 public:
  std::vector<std::string> easeLevels;
  std::vector<std::string> normalLevels;

  /// The next bot level (empty when the tuning lists no level at all).
  std::string GetLevel();
  /// Books a played level in the profile and saves it.
  static void AddScene(const std::string& sceneName, bool isEase);
};

}  // namespace Brawler::Project::SceneManager

namespace Brawler::Utility {

class Extensions {
 public:
  /// The bot difficulty record "AIEasy" in the data folder counts more than 11 bot games.
  static bool FirstFiveLevelsEnd();
  /// More bot games than this make the normal levels come.
  static constexpr int kEasyGames = 11;
  static bool IsEditor() { return false; }
};

}  // namespace Brawler::Utility
