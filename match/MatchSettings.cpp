/*
 * Gives the match one place to read the session type, the designer settings, the level lists and
 * the room server's address. The settings, the server record and the chosen level live in
 * function-local statics, made on first use and kept for the whole run. ChooseLevel and SetServer
 * check their input completely before they write, so a refused value leaves the earlier one in
 * force.
 */
#include "match/MatchSettings.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "fighters/FoundationServices.h"
#include "foundation/LevelSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler::Matches {

namespace {
// Server and SetServer share this one record, so an override replaces the file's values for every
// later reader. When the asset can't be read at all, the defaults stay and nothing is logged.
ServerSettings& ServerRecord() {
  static ServerSettings server = [] {
    ServerSettings s;
    if (auto text = engine::Assets::ReadText(ServerSettings::AssetPath)) {
      // Parsing without exceptions returns a discarded value for broken text. The populate step is
      // then skipped and `error` stays empty, which is how the message below picks "broken JSON".
      auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
      std::string error;
      if (json.is_discarded() || !engine::TryPopulateFromJson(s, json, &error))
        engine::Log::Error(std::string(ServerSettings::AssetPath) +
                           " could not be read: " + (error.empty() ? "broken JSON" : error));
    }
    return s;
  }();
  return server;
}
}  // namespace

GameSessionType MatchSettings::SessionType() {
  const SaveFile* save = SaveFile::Find();
  return save ? save->sessionSettings.sessionType : GameSessionType::None;
}

void MatchSettings::SetSessionType(GameSessionType type) { SaveFile::Instance()->sessionSettings.sessionType = type; }

const Settings& MatchSettings::GameSettings() {
  static const std::shared_ptr<Settings> settings = Settings::LoadAsset();
  return *settings;
}

// The pointer leads into the settings object that GameSettings keeps alive, so callers must not
// free it. The first level with a matching name wins.
const StoryLevel* MatchSettings::StoryLevelOf(const std::string& sceneName) {
  for (const StoryLevel& level : GameSettings().storyModeSettings.story)
    if (level.LevelName == sceneName) return &level;
  return nullptr;
}

namespace {
std::string& Chosen() {
  static std::string chosen;
  return chosen;
}
}  // namespace

std::vector<std::string> MatchSettings::LevelsOf(GameSessionType type) {
  const LevelSettings& levels = FoundationServices::Settings();
  std::vector<std::string> names;
  const auto add = [&](const std::vector<std::string>& more) { names.insert(names.end(), more.begin(), more.end()); };
  switch (type) {
    case GameSessionType::PVPOneVSOne:
      add(levels.pvpLevels.sceneNames);
      // An online session may end up as a bot match, so its list also takes in both bot lists.
      [[fallthrough]];
    case GameSessionType::PVEOneVSOne:
      add(levels.botLevels.levelNames);
      add(levels.botLevels.easeLevelNames);
      break;
    case GameSessionType::PVEDeathmatch:
      add(levels.deathmatchLevels.sceneNames);
      break;
    case GameSessionType::StoryMode1:
      for (const StoryLevel& level : GameSettings().storyModeSettings.story) names.push_back(level.LevelName);
      break;
    default:
      break;
  }
  return names;
}

bool MatchSettings::ChooseLevel(GameSessionType type, const std::string& sceneName, std::string* error) {
  // An empty name skips the lookup, since it clears the choice.
  if (!sceneName.empty()) {
    const std::vector<std::string> names = LevelsOf(type);
    if (std::find(names.begin(), names.end(), sceneName) == names.end()) {
      if (error) *error = "--level: no level list of this session holds '" + sceneName + "'";
      return false;
    }
  }
  Chosen() = sceneName;
  return true;
}

const std::string& MatchSettings::ChosenLevel() { return Chosen(); }

const ServerSettings& MatchSettings::Server() { return ServerRecord(); }

bool MatchSettings::SetServer(const std::string& hostAndPort, std::string* error) {
  // Splitting at the last colon lets the host hold colons itself: "::1:5055" gives host "::1" and
  // port 5055.
  const size_t colon = hostAndPort.rfind(':');
  const auto fail = [&](const std::string& why) {
    if (error) *error = "--server needs HOST:PORT (" + why + "), not '" + hostAndPort + "'";
    return false;
  };
  if (colon == std::string::npos || colon == 0) return fail("no host");
  const std::string host = hostAndPort.substr(0, colon);
  const std::string portText = hostAndPort.substr(colon + 1);
  int port = -1;
  const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // The whole text has to be a number: "5055x" stops early and is refused, and "70000" parses but
  // is out of range.
  if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
    return fail("a port from 1 to 65535");
  ServerRecord().address = host;
  ServerRecord().port = port;
  return true;
}

}  // namespace Brawler::Matches
