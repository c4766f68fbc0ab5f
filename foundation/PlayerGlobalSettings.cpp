#include "foundation/PlayerGlobalSettings.h"

#include <filesystem>

#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/GlobalController.h"
#include "foundation/PathManager.h"
#include "foundation/SaveFile.h"
#include "platform/core/Log.h"

namespace Brawler {

std::string PlayerGlobalSettings::JsonPath() { return PathManager::PersistentDataPath() + JsonFileName; }

void PlayerGlobalSettings::Awake() {
  DataObject<PlayerGlobalSettings>::Awake();
  Load();
}

bool PlayerGlobalSettings::SaveToDefaultPath() {
  if (GlobalController::JsonSaves()) return SaveToJSON(JsonPath());
  GameLog::Log("Saving encrypted player global settings");
  return saveLoadDataHandler->Save(*this);
}

bool PlayerGlobalSettings::SaveToJSON(const std::string& path) {
  GameLog::Log("Saving json game settings to " + path);
  return SaveManager::ForFile(path, std::make_shared<PlainText>()).Save(*this);
}

LoadResult PlayerGlobalSettings::LoadFromJSON(const std::string& path) {
  LoadResult result = SaveManager::ForFile(path, std::make_shared<PlainText>()).Load(*this);
  if (result.HasData()) GameLog::Log("Player Settings from json loaded");
  return result;
}

LoadResult PlayerGlobalSettings::Load() {
  const std::string json = JsonPath();
  std::error_code ec;
  LoadResult result;
  if (!GlobalController::JsonSaves()) {
    LoadResult moved;
    if (std::filesystem::exists(json, ec)) {
      // The one-time move of a JSON-mode profile: the JSON file goes only once the enciphered copy
      // is safely written.
      moved = LoadFromJSON(json);
      if (moved.HasData()) {
        if (SaveToDefaultPath()) {
          std::filesystem::remove(json, ec);
          if (ec) engine::Log::Warning("The moved profile " + json + " could not be deleted: " + ec.message());
        } else {
          engine::Log::Error("The profile stays in " + json + ": its enciphered copy could not be written");
        }
      }
    }
    result = saveLoadDataHandler->Load(*this);
    GameLog::Log("Player Settings encrypted loaded");
    // A JSON profile that could not be read still means a player was here.
    if (moved.status == LoadStatus::Unreadable && !result.HasData()) {
      result.status = LoadStatus::Unreadable;
      result.error = moved.error;
      result.setAsidePath = moved.setAsidePath;
    } else if (moved.HasData() && result.status == LoadStatus::Missing) {
      result.status = LoadStatus::Loaded;
    }
  } else if (std::filesystem::exists(json, ec)) {
    result = LoadFromJSON(json);
  } else {
    SaveToJSON(json);
    result.status = LoadStatus::Missing;
  }
  lastLoad = result;
  if (result.status == LoadStatus::Unreadable) return result;

  if (customMenu >= 5 && tutorialsFinished >= 2 && !gdpr) {
    gdpr = true;
    SaveToDefaultPath();
  }
  LoadSelectedCharacter();
  return result;
}

void PlayerGlobalSettings::LoadSelectedCharacter() { currentData = SaveFile::Instance()->heroSaveSettings.selectedHero; }

HeroType PlayerGlobalSettings::GetCurrentType() {
  if (currentData == HeroType::None) currentData = HeroType::Man;
  return currentData;
}

engine::DateTime PlayerGlobalSettings::TimeEnergy() {
  if (timeEnergy == engine::DateTime::MinValue) {
    timeEnergy = engine::DateTime::Now();
    SaveToDefaultPath();
  }
  return timeEnergy;
}

std::vector<int>& PlayerGlobalSettings::OpenedPacks() {
  if (!openedPacks) openedPacks.emplace();
  return *openedPacks;
}

InputType PlayerGlobalSettings::ControlsType() const {
  if (controlsType == 0) return InputType::fixedJoysticks;
  if (controlsType == 1) return InputType::floatJoysticks;
  return InputType::joystJump;
}

}  // namespace Brawler
