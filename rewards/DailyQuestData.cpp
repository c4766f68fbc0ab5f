#include "rewards/DailyQuestData.h"

#include <algorithm>

#include "foundation/EnumNames.h"
#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/PathManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveManager.h"
#include "rewards/DailyQuestList.h"

namespace Brawler {

std::string DailyQuestData::DataPath() { return PathManager::PersistentDataPath() + DataFile; }

DailyQuestData* DailyQuestData::Instance() {
  if (DailyQuestData* found = Find()) return found;
  return CreateInstance();
}

void DailyQuestData::Awake() {
  DataObject<DailyQuestData>::Awake();
  Load();
}

LoadResult DailyQuestData::Load() {
  lastLoad = LoadFromJSON(DataPath());
  CheckStatList();
  return lastLoad;
}

LoadResult DailyQuestData::LoadFromJSON(const std::string& path) {
  LoadResult result = SaveManager::ForFile(path, std::make_shared<PlainText>()).Load(*this);
  if (result.HasData()) GameLog::Log("Daily Quest data loaded");
  return result;
}

bool DailyQuestData::SaveToJSON(const std::string& path) {
  SaveManager saver = SaveManager::ForFile(path, std::make_shared<PlainText>());
  saver.SetIndent(4);
  return saver.Save(*this);
}

bool DailyQuestData::SaveToDefaultPath() { return SaveToJSON(DataPath()); }

void DailyQuestData::CheckStatList() {
  for (size_t i = 0; i < EnumCount<DailyStatName>(); ++i) {
    const auto name = static_cast<DailyStatName>(i);
    const bool has = std::any_of(statisticList.begin(), statisticList.end(),
                                 [name](const DailyStatField& field) { return field.statName == name; });
    if (has) continue;
    DailyStatField field;
    field.statName = name;
    statisticList.push_back(field);
  }
  SaveToDefaultPath();
}

bool DailyQuestData::Counting() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile && profile->customMenu >= 5;
}

bool DailyQuestData::IsIntValue(DailyStatName stat) {
  const DailyQuestList* list = questList ? questList() : nullptr;
  return list ? list->IsIntValue(stat) : DailyQuestList().IsIntValue(stat);
}

void DailyQuestData::AddStatistic(DailyStatName stat, int value) {
  if (!Counting()) return;
  if (!IsIntValue(stat)) {
    GameLog::LogError("not int value");
    return;
  }
  for (auto& field : statisticList)
    if (field.statName == stat) field.intValue += value;
  SaveToDefaultPath();
}

void DailyQuestData::AddStatistic(DailyStatName stat, const std::string& value) {
  if (!Counting()) return;
  if (IsIntValue(stat)) {
    GameLog::LogError("not string value");
    return;
  }
  for (auto& field : statisticList)
    if (field.statName == stat && std::find(field.listValue.begin(), field.listValue.end(), value) == field.listValue.end())
      field.listValue.push_back(value);
  SaveToDefaultPath();
}

}  // namespace Brawler
