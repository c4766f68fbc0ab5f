/*
 * Keeps the daily quest state: the statistics, a status for each quest, the three quests drawn for
 * the day and the times that decide when a day ends. Loading reads the JSON file, applies the
 * stored load time, which may start a new day, and then fills in missing statistics. A new day
 * clears the counters, rebuilds the statuses and draws new quests, in that order. Nearly every
 * change is written to the default path at once, so callers need no separate save. The quest
 * definitions come through the questList hook, and the code copes with its absence.
 */
#include "rewards/DailyQuestData.h"

#include <algorithm>
#include <random>

#include "foundation/EnumNames.h"
#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/PathManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "foundation/SaveManager.h"
#include "platform/core/Log.h"
#include "rewards/DailyQuestList.h"
#include "rewards/QuestHooks.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"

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

// The stored time travels through loadedThisLoadTime, which PopulateFromSaveJson fills. It is
// emptied before the load so that a stamp from an earlier one cannot be applied, and again after
// use.
LoadResult DailyQuestData::LoadFromJSON(const std::string& path) {
  loadedThisLoadTime.reset();
  LoadResult result = SaveManager::ForFile(path, std::make_shared<PlainText>()).Load(*this);
  if (result.HasData())
    GameLog::Log("Daily Quest data loaded");
  else if (result.status == LoadStatus::Unreadable)
    engine::Log::Error("The daily quests could not be read (" + result.error + "); they start afresh");
  // "ThisLoadTime" comes last in the file: it is applied after both stored times.
  if (result.HasData() && loadedThisLoadTime) SetThisLoadTime(*loadedThisLoadTime);
  loadedThisLoadTime.reset();
  return result;
}

// Adds a derived "Value" to each statistic; the entries are paired by position, so the base
// class's array must keep the order of statisticList. "ThisLoadTime" is appended after the other
// fields.
nlohmann::ordered_json DailyQuestData::ToSaveJson() const {
  nlohmann::ordered_json json = SavedFields<DailyQuestFields>::ToSaveJson();
  auto& stats = json["statisticList"];
  for (size_t i = 0; i < stats.size() && i < statisticList.size(); ++i) stats[i]["Value"] = statisticList[i].Value();
  json["ThisLoadTime"] = thisLoadTime.ToString();
  return json;
}

// The stamp is parsed into a local and handed over only once the other fields have been read, so a
// failed read leaves no time to apply. A missing or unparsable stamp does not fail the load.
bool DailyQuestData::PopulateFromSaveJson(const nlohmann::ordered_json& json, std::string* error) {
  std::optional<engine::DateTime> stamp;
  if (json.is_object()) {
    const auto it = json.find("ThisLoadTime");
    if (it != json.end() && it->is_string()) {
      engine::DateTime value;
      if (engine::DateTime::TryParse(it->get_ref<const std::string&>(), value))
        stamp = value;
      else
        engine::Log::Warning("The daily quests' ThisLoadTime does not read; it is left out");
    }
  }
  if (!SavedFields<DailyQuestFields>::PopulateFromSaveJson(json, error)) return false;
  // Statistics this game does not know are left out.
  std::erase_if(statisticList, [](const DailyStatField& f) {
    // The negative test comes first because a negative number cast to size_t would turn into a
    // huge one.
    return static_cast<int>(f.statName) < 0 || static_cast<size_t>(f.statName) >= EnumCount<DailyStatName>();
  });
  loadedThisLoadTime = stamp;
  return true;
}

bool DailyQuestData::SaveToJSON(const std::string& path) {
  SaveManager saver = SaveManager::ForFile(path, std::make_shared<PlainText>());
  saver.SetIndent(4);
  return saver.Save(*this);
}

bool DailyQuestData::SaveToDefaultPath() { return SaveToJSON(DataPath()); }

// Gives every statistic of the enum an entry, since the add and set operations only change entries
// that exist and would otherwise drop the value without a word. It saves even when nothing was
// missing.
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

// Until the profile exists and its customMenu reaches 5, AddStatistic and SetStatistic ignore
// their calls. ClearListStatistic does not ask.
bool DailyQuestData::Counting() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile && profile->customMenu >= 5;
}

const DailyQuestList* DailyQuestData::Quests() const { return questList ? questList() : nullptr; }

// A statistic is a number unless the quest list names it in notInt. Without a list, the defaults
// of a plain DailyQuestList decide, copied once and kept.
bool DailyQuestData::IsIntValue(DailyStatName stat) {
  const DailyQuestList* list = questList ? questList() : nullptr;
  if (list) return list->IsIntValue(stat);
  static const std::vector<DailyStatName> texts = DailyQuestList().notInt;
  return std::find(texts.begin(), texts.end(), stat) == texts.end();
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

// Text statistics count distinct values: adding "a", "a" and "b" stores two entries, and the
// statistic's value is 2.
void DailyQuestData::AddStatistic(DailyStatName stat, const std::string& value) {
  if (!Counting()) return;
  if (IsIntValue(stat)) {
    GameLog::LogError("not string value");
    return;
  }
  for (auto& field : statisticList)
    if (field.statName == stat &&
        std::find(field.listValue.begin(), field.listValue.end(), value) == field.listValue.end())
      field.listValue.push_back(value);
  SaveToDefaultPath();
}

void DailyQuestData::SetStatistic(DailyStatName stat, int value) {
  if (!Counting()) return;
  if (!IsIntValue(stat)) {
    GameLog::LogError("not int value");
    return;
  }
  for (auto& field : statisticList)
    if (field.statName == stat) field.SetIntValue(value);
  SaveToDefaultPath();
}

void DailyQuestData::ClearListStatistic(DailyStatName stat) {
  for (auto& field : statisticList)
    if (field.statName == stat) field.ClearList();
  SaveToDefaultPath();
}

// Returns -1 when the statistic has no entry, which differs from 0 for one that has not counted
// yet.
int DailyQuestData::StatisticValue(DailyStatName stat) const {
  for (const auto& field : statisticList)
    if (field.statName == stat) return IsIntValue(stat) ? field.intValue : static_cast<int>(field.listValue.size());
  return -1;
}

int DailyStatField::Value() const {
  const DailyQuestList* list = DailyQuestData::questList ? DailyQuestData::questList() : nullptr;
  const bool isInt = list ? list->IsIntValue(statName) : DailyQuestList().IsIntValue(statName);
  return isInt ? intValue : static_cast<int>(listValue.size());
}

void DailyStatField::AddListValue(const std::string& str) {
  if (std::find(listValue.begin(), listValue.end(), str) == listValue.end()) listValue.push_back(str);
}

// Setting the time is not a plain assignment: it runs the day check, which can clear the
// statistics and draw new quests.
void DailyQuestData::SetThisLoadTime(engine::DateTime value) {
  thisLoadTime = value;
  CheckTime();
}

void DailyQuestData::CheckTime() {
  if (thisLoadTime < lastResetTime) {
    // The clock was set back before the last reset: the day starts from here, nothing is cleared.
    engine::Log::Warning("The clock reads before the last daily reset; the reset time moves back to it");
    lastResetTime = thisLoadTime;
  } else if ((thisLoadTime - lastResetTime).TotalHours() >= ResetHours) {
    // The reset time moves before ClearData, whose last step saves the file, so cleared counters
    // are not stored beside the old reset time. The next period runs from this load, not from a
    // fixed hour.
    lastResetTime = thisLoadTime;
    ClearData();
    QuestHooks::Reminder().QuestNotification(1320);
  }
  SaveToDefaultPath();
}

void DailyQuestData::ClearData() {
  for (auto& field : statisticList) {
    field.listValue.clear();
    field.intValue = 0;
  }
  CheckStatusList();
  // SetTodayQuests draws only into an empty list, so without this clear yesterday's quests would
  // stay.
  todaysQuests.clear();
  changed2 = changed0 = changed1 = false;
  SetTodayQuests();
}

// Starts every quest's status afresh from the quest list; with no list the statuses end up empty.
void DailyQuestData::CheckStatusList() {
  statusList.clear();
  if (const DailyQuestList* list = Quests())
    for (const DailyQuestInfo& q : list->questList) {
      QuestStatus status;
      status.questIndex = q.index;
      statusList.push_back(status);
    }
}

// Returns a position from 0 to count - 1, and 0 for a count of 0 or less, so callers check for an
// empty list before indexing. A value from the draw hook is clamped: 7 for a count of 3 becomes 2.
int DailyQuestData::Draw(int count) {
  if (count <= 1) return 0;
  if (draw) return std::clamp(draw(count), 0, count - 1);
  static std::mt19937 generator{RandomSeed()};
  return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

void DailyQuestData::SetTodayQuests() {
  const DailyQuestList* list = Quests();
  if (todaysQuests.empty() && list && !list->questList.empty()) {
    // This order fixes the slots: viral is 0, monetization 1 and retention 2. Draw picks a
    // position in ofType, not a quest index: with indexes 4 and 9, a draw of 1 gives quest 9.
    for (DailyQuestType type : {DailyQuestType::viral, DailyQuestType::monetization, DailyQuestType::retention}) {
      std::vector<int> ofType;
      for (const DailyQuestInfo& q : list->questList)
        if (q.type == type) ofType.push_back(q.index);
      // A kind without quests leaves its slot empty, so that the others keep theirs.
      todaysQuests.push_back(ofType.empty() ? -1 : ofType[static_cast<size_t>(Draw(static_cast<int>(ofType.size())))]);
    }
    // Reached only after a fresh draw, so a call that finds today's quests already chosen logs
    // nothing.
    if (AnalyticsController* a = AnalyticsModuleManager::Analytics())
      for (int index : todaysQuests)
        if (index >= 0) a->LogQuests(AnalyticsController::QuestsEnum::Get, std::to_string(index));
  }
  SaveToDefaultPath();
}

// A negative index is refused first, because an empty slot holds -1 and the search would otherwise
// find it as a quest.
int DailyQuestData::SlotOf(int index) const {
  if (index < 0) return -1;
  const auto it = std::find(todaysQuests.begin(), todaysQuests.end(), index);
  return it == todaysQuests.end() ? -1 : static_cast<int>(it - todaysQuests.begin());
}

// An unknown slot yields a reference to a shared dummy that is set to false on each call, so a
// write to it does not last and never reaches the three real flags.
bool& DailyQuestData::Changed(int slot) {
  static bool none;
  none = false;
  return slot == 0 ? changed0 : slot == 1 ? changed1 : slot == 2 ? changed2 : none;
}

// The pointer leads into statusList and must not be kept across a reset, which rebuilds that list.
QuestStatus* DailyQuestData::StatusOf(int questIndex) {
  for (QuestStatus& s : statusList)
    if (s.questIndex == questIndex) return &s;
  return nullptr;
}

namespace {
// The other quests of the replaced one's kind that are not today's.
std::vector<int> SwapCandidates(const DailyQuestData& data, const DailyQuestList* list, int i) {
  std::vector<int> candidates;
  const DailyQuestInfo* replaced = list ? list->ByIndex(i) : nullptr;
  // Only a known quest that is among today's can be replaced; otherwise there are no candidates.
  if (!replaced || data.SlotOf(i) < 0) return candidates;
  for (const DailyQuestInfo& q : list->questList)
    if (q.type == replaced->type && data.SlotOf(q.index) < 0) candidates.push_back(q.index);
  return candidates;
}
}  // namespace

bool DailyQuestData::CanCycle(int i) const { return !SwapCandidates(*this, Quests(), i).empty(); }

// The new quest takes the old one's slot, so the kinds keep their places. If today is 2, 5, 8 and
// the kind of 5 holds 4, 5 and 6, the candidates are 4 and 6; a draw of 1 makes it 2, 6, 8. The
// slot's changed flag is left to the caller.
bool DailyQuestData::CycleQuest(int i) {
  const int slot = SlotOf(i);
  // The draw is among the candidates: each is as likely as under a draw over the whole list repeated
  // until one fits, and a kind with no other quest ends at once.
  const std::vector<int> candidates = SwapCandidates(*this, Quests(), i);
  if (slot < 0 || candidates.empty()) return false;
  todaysQuests[static_cast<size_t>(slot)] = candidates[static_cast<size_t>(Draw(static_cast<int>(candidates.size())))];
  SaveToDefaultPath();
  return true;
}

}  // namespace Brawler
