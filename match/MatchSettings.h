#pragma once
// What the match reads of the session and the designer data: the session type of the main save, the
// settings object (hero store and story ladder), the story level of a scene, and the room server's
// address from "Settings/ServerSettings.json" (overridable from the command line), and the level a
// session was asked to play by name (--level).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/GameSessionType.h"

namespace Brawler {
struct Settings;
struct StoryLevel;
}  // namespace Brawler

namespace Brawler::Matches {

/// The room server the game plays online through.
struct ServerSettings {
  static constexpr const char* AssetPath = "Settings/ServerSettings.json";
  std::string address = "127.0.0.1";
  int port = 5055;
  /// The application's version; the game version sent to the server is the tuning's
  /// OverallMultiVersion followed directly by it.
  std::string appVersion = "1.0.0";

  template <class V>
  void Fields(V& v) {
    v("address", address);
    v("port", port);
    v("appVersion", appVersion);
  }
};

class MatchSettings {
 public:
  static GameSessionType SessionType();
  static void SetSessionType(GameSessionType type);
  /// The settings object (loaded once from its asset).
  static const Settings& GameSettings();
  /// The story level whose scene is `sceneName`, or null.
  static const StoryLevel* StoryLevelOf(const std::string& sceneName);

  /// The scenes a session of `type` may play: the online arenas (and, for the bot match an online
  /// search falls back to, the bot levels), the bot levels (normal and easy), the deathmatch arenas
  /// or the story ladder. Empty for any other type.
  static std::vector<std::string> LevelsOf(GameSessionType type);
  /// Makes every session play `sceneName` instead of the level its list would pick. False (and
  /// nothing changes) when no list of the session's type holds it. An empty name clears the choice.
  static bool ChooseLevel(GameSessionType type, const std::string& sceneName, std::string* error = nullptr);
  /// The level chosen by name, or empty.
  static const std::string& ChosenLevel();

  static const ServerSettings& Server();
  /// Overrides the server's address: "HOST:PORT". False (and nothing changes) when it does not parse.
  static bool SetServer(const std::string& hostAndPort, std::string* error = nullptr);
};

}  // namespace Brawler::Matches
