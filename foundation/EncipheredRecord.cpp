#include "foundation/EncipheredRecord.h"

#include <filesystem>

#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/LevelSettings.h"
#include "platform/core/Log.h"

namespace Brawler {

namespace {

void Say(const char* text, const std::string& tail = {}) {
  if (text) GameLog::Log(text + tail);
}

}  // namespace

bool EncipheredRecordFiles::JsonSaves() {
  const LevelSettings* settings = LevelSettings::Active();
  return settings && settings->jsonSaves;
}

bool EncipheredRecordFiles::SaveToDefaultPath() {
  if (JsonSaves()) return SaveToJSON(jsonPath);
  Say(texts.savingEnciphered);
  return saver.Save(record);
}

bool EncipheredRecordFiles::SaveToJSON(const std::string& path) {
  Say(texts.savingJson, path);
  return SaveManager::ForFile(path, std::make_shared<PlainText>()).Save(jsonForm);
}

LoadResult EncipheredRecordFiles::LoadFromJSON(const std::string& path) {
  LoadResult result = SaveManager::ForFile(path, std::make_shared<PlainText>()).Load(jsonForm);
  if (result.HasData() && texts.jsonLoaded) {
    if (texts.jsonLoadedToEngineLog)
      engine::Log::Info(texts.jsonLoaded);
    else
      Say(texts.jsonLoaded);
  }
  return result;
}

LoadResult EncipheredRecordFiles::Load() {
  std::error_code ec;
  if (JsonSaves()) {
    LoadResult result = LoadFromJSON(jsonPath);
    // The enciphered file is not read in this mode; a record without its JSON file starts one.
    if (result.status == LoadStatus::Missing) SaveToJSON(jsonPath);
    return result;
  }

  LoadResult moved;
  if (std::filesystem::exists(jsonPath, ec)) {
    // The one-time move of a file left by JSON saves: it goes only once the enciphered copy is
    // safely written.
    moved = LoadFromJSON(jsonPath);
    if (moved.HasData()) {
      if (SaveToDefaultPath()) {
        std::filesystem::remove(jsonPath, ec);
        if (ec) engine::Log::Warning("The moved record " + jsonPath + " could not be deleted: " + ec.message());
      } else {
        engine::Log::Error("The record stays in " + jsonPath + ": its enciphered copy could not be written");
      }
    }
  }
  LoadResult result = saver.Load(record);
  Say(texts.encipheredLoaded);
  // A JSON file that could not be read still means the record was there.
  if (moved.status == LoadStatus::Unreadable && !result.HasData()) return moved;
  if (moved.HasData() && result.status == LoadStatus::Missing) result.status = LoadStatus::Loaded;
  return result;
}

}  // namespace Brawler
