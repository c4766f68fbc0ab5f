#include "progression/LocalStatsData.h"

#include <filesystem>

#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/GlobalController.h"
#include "foundation/PathManager.h"

namespace Brawler {

std::string LocalStatsData::JsonPath() { return PathManager::PersistentDataPath() + JsonFileName; }

void LocalStatsData::Awake() {
  DataObject<LocalStatsData>::Awake();
  Load();
}

void LocalStatsData::AddLocalStat(LocalStat stat) {
  stats[stat] += 1;
  SaveToDefaultPath();
}

void LocalStatsData::Clear() {
  stats.clear();
  SaveToDefaultPath();
}

bool LocalStatsData::SaveToDefaultPath() {
  if (GlobalController::JsonSaves()) return SaveToJSON(JsonPath());
  GameLog::Log("Saving encrypted localstats");
  return saveLoadDataHandler->Save(*this);
}

bool LocalStatsData::SaveToJSON(const std::string& path) {
  GameLog::Log("Saving json localstats to " + path);
  return SaveManager::ForFile(path, std::make_shared<PlainText>()).Save(*this);
}

LoadResult LocalStatsData::LoadFromJSON(const std::string& path) {
  LoadResult result = SaveManager::ForFile(path, std::make_shared<PlainText>()).Load(*this);
  if (result.HasData()) GameLog::Log("localstats from json loaded");
  return result;
}

LoadResult LocalStatsData::Load() {
  const std::string json = JsonPath();
  std::error_code ec;
  LoadResult result;
  if (!GlobalController::JsonSaves()) {
    LoadResult moved;
    if (std::filesystem::exists(json, ec)) {
      moved = LoadFromJSON(json);
      if (moved.HasData() && SaveToDefaultPath()) std::filesystem::remove(json, ec);
    }
    result = saveLoadDataHandler->Load(*this);
    if (moved.status == LoadStatus::Unreadable && !result.HasData()) result = moved;
    GameLog::Log("localstats encrypted loaded");
  } else if (std::filesystem::exists(json, ec)) {
    result = LoadFromJSON(json);
  } else {
    SaveToJSON(json);
  }
  lastLoad = result;
  return result;
}

}  // namespace Brawler
