/*
 * Picks the scene for the next bot match and records which bot levels were played. GetLevel
 * subtracts the profile's played lists from the tuning's lists, keeps what is left in its two
 * member lists and picks from one of them. AddScene is a separate call and is what shrinks those
 * lists, so without it GetLevel hands out the same easy level again. FirstFiveLevelsEnd reads the
 * saved bot record to decide which list is preferred. A deathmatch draws at random from its own
 * list instead.
 */
#include "match/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "fighters/FoundationServices.h"
#include "foundation/LoadManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "foundation/SaveManager.h"
#include "match/MatchSettings.h"
#include "platform/os/DataFolder.h"

namespace Brawler::Project::SceneManager {

namespace {
std::vector<std::string> NotPlayed(const std::vector<std::string>& all, const std::vector<std::string>& played) {
  std::vector<std::string> left;
  // The order of `all` is kept, which makes the easy levels come in tuning order: {A, B, C} with B
  // played leaves {A, C}.
  for (const std::string& name : all)
    if (std::find(played.begin(), played.end(), name) == played.end()) left.push_back(name);
  return left;
}
}  // namespace

std::string SceneManager::GetLevel() {
  const LevelPack& deathmatch = FoundationServices::Settings().deathmatchLevels;
  // With an empty deathmatch list the pick falls through to the bot levels. The test also keeps
  // size() - 1 from wrapping round to a huge index.
  if (Matches::MatchSettings::SessionType() == GameSessionType::PVEDeathmatch && !deathmatch.sceneNames.empty()) {
    static std::mt19937 rng{RandomSeed()};
    return deathmatch.sceneNames[std::uniform_int_distribution<size_t>(0, deathmatch.sceneNames.size() - 1)(rng)];
  }
  const BotLevels& levels = FoundationServices::Settings().botLevels;
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  static const std::vector<std::string> none;
  // Without a profile nothing counts as played, so both lists are offered whole.
  easeLevels = NotPlayed(levels.easeLevelNames, profile ? profile->easyLevelsPlays : none);
  normalLevels = NotPlayed(levels.levelNames, profile ? profile->levelsPlays : none);
  // Nothing left means the round is complete, so the played list is cleared and saved before the
  // refill. The refill is empty too if the tuning names no easy level, hence the further tests
  // below.
  if (easeLevels.empty()) {
    if (profile) {
      profile->easyLevelsPlays = {};
      profile->SaveToDefaultPath();
    }
    easeLevels = levels.easeLevelNames;
  }
  if (normalLevels.empty()) {
    if (profile) {
      profile->levelsPlays = {};
      profile->SaveToDefaultPath();
    }
    normalLevels = levels.levelNames;
  }
  if (Utility::Extensions::FirstFiveLevelsEnd() && !normalLevels.empty()) {
    // Static, so it is seeded once and its sequence goes on from call to call.
    static std::mt19937 rng{RandomSeed()};
    return normalLevels[std::uniform_int_distribution<size_t>(0, normalLevels.size() - 1)(rng)];
  }
  if (!easeLevels.empty()) return easeLevels.front();
  return normalLevels.empty() ? std::string() : normalLevels.front();
}

void SceneManager::AddScene(const std::string& sceneName, bool isEase) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  // Only the bot levels are picked from these lists: online, story and tutorial scenes stay out, and
  // a level is listed once, so the saved profile does not grow with every match.
  const BotLevels& levels = FoundationServices::Settings().botLevels;
  // The flag selects the pool and the played list together. A normal level passed with isEase true
  // is dropped below unless the easy pool names it too.
  const std::vector<std::string>& pool = isEase ? levels.easeLevelNames : levels.levelNames;
  std::vector<std::string>& played = isEase ? profile->easyLevelsPlays : profile->levelsPlays;
  if (std::find(pool.begin(), pool.end(), sceneName) == pool.end()) return;
  if (std::find(played.begin(), played.end(), sceneName) != played.end()) return;
  played.push_back(sceneName);
  profile->SaveToDefaultPath();
}

}  // namespace Brawler::Project::SceneManager

namespace Brawler::Utility {

namespace {
// The one field of the bot difficulty record that the level pick reads.
struct BotGamesPlayed {
  int gameWithBotPlayed = 0;
  template <class V>
  void Fields(V& v) {
    v("gameWithBotPlayed", gameWithBotPlayed);
  }
};
}  // namespace

bool Extensions::FirstFiveLevelsEnd() {
  const std::string folder = engine::DataFolder::Path() + "/";
  // With an error code the directory check returns false on failure instead of throwing.
  std::error_code error;
  // A record held for the match's end is read as well as one on disk.
  if (!std::filesystem::is_directory(folder, error) || !SaveManager::Saved(folder + "AIEasy")) return false;
  BotGamesPlayed record;
  LoadManager::LoadBinary(record, "AIEasy", folder);
  return record.gameWithBotPlayed > kEasyGames;
}

}  // namespace Brawler::Utility
