/*
 * Holds the quest definitions and answers questions about them by pairing each one with the
 * progress kept in DailyQuestData. A new list comes in through SetList or LoadFromDefaultPath;
 * both replace questList, then give new quests a status, then put the pictures back on. The
 * definitions carry no progress themselves: points come from the statistic, and the flags are
 * looked up by quest index on each call. Awake also applies the pictures, so they may be read
 * before or after the list arrives.
 */
#include "rewards/DailyQuestList.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "foundation/EnumNames.h"
#include "foundation/GameLog.h"
#include "foundation/PathManager.h"
#include "foundation/SaveManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/os/AtomicFile.h"
#include "rewards/DailyQuestData.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler {

namespace fs = std::filesystem;

// --- One quest ---

namespace {
// May be null, so each caller checks it. AddQuestStatus uses Instance() instead, which makes the
// data when there is none.
DailyQuestData* Data() { return DailyQuestData::Find(); }
}  // namespace

int DailyQuestInfo::GetCurrentPoints() const {
  const DailyQuestData* data = Data();
  return data ? data->StatisticValue(statName) : -1;
}

// -1 means there is no value and is ruled out first, so it can't reach even a target below zero.
// With points 3, a value of 2 is not enough and 3 is.
bool DailyQuestInfo::Achieved() const {
  const int current = GetCurrentPoints();
  return current != -1 && current >= points;
}

bool DailyQuestInfo::IsClaimed() const {
  DailyQuestData* data = Data();
  const QuestStatus* status = data ? data->StatusOf(index) : nullptr;
  return status && status->claimed;
}

bool DailyQuestInfo::IsClaimedMore() const {
  DailyQuestData* data = Data();
  const QuestStatus* status = data ? data->StatusOf(index) : nullptr;
  return status && status->claimedMore;
}

// A quest without a status counts as shown, which keeps it out of the pop-up list of CheckQuests;
// the two claimed checks answer false in that case.
bool DailyQuestInfo::IsShown() const {
  DailyQuestData* data = Data();
  const QuestStatus* status = data ? data->StatusOf(index) : nullptr;
  return !status || status->claimed || status->claimedMore || status->shown;
}

bool DailyQuestInfo::isDaily() const {
  const DailyQuestData* data = Data();
  return data && data->SlotOf(index) >= 0;
}

namespace {
// The member pointer picks which flag to set, so the three setters share one lookup and one save.
// Without data or a status nothing is written.
void Mark(int index, bool QuestStatus::*flag) {
  DailyQuestData* data = Data();
  if (!data) return;
  if (QuestStatus* status = data->StatusOf(index)) {
    status->*flag = true;
    data->SaveToDefaultPath();
  }
}
void LogQuest(AnalyticsController::QuestsEnum action, int index) {
  if (AnalyticsController* a = AnalyticsModuleManager::Analytics()) a->LogQuests(action, std::to_string(index));
}
}  // namespace

// Once the flag is set, a further call returns before it saves or logs again.
void DailyQuestInfo::SetClaimed() {
  if (IsClaimed()) return;
  Mark(index, &QuestStatus::claimed);
  LogQuest(AnalyticsController::QuestsEnum::Get_Reward, index);
}
void DailyQuestInfo::SetClaimedMore() {
  if (IsClaimedMore()) return;
  Mark(index, &QuestStatus::claimedMore);
  LogQuest(AnalyticsController::QuestsEnum::Get_AD_Reward, index);
}
void DailyQuestInfo::SetShown() { Mark(index, &QuestStatus::shown); }

// --- The list ---

void DailyQuestList::Awake() {
  if (imagesAsset.empty()) return;
  const auto text = engine::Assets::ReadText(imagesAsset);
  // With exceptions turned off, bad text gives a discarded value, which is tested below.
  const auto json = text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
  std::string error;
  // Filled apart from the member, so a failed read leaves the earlier pictures in place.
  DailyQuestImages read;
  if (!text || json.is_discarded() || !engine::TryPopulateFromJson(read, json, &error))
    engine::Log::Error("The quest pictures " + imagesAsset + " could not be read" +
                       (error.empty() ? "" : ": " + error));
  else
    images = std::move(read);
  SetImagesToQuests();
}

bool DailyQuestList::IsIntValue(DailyStatName stat) const {
  return std::find(notInt.begin(), notInt.end(), stat) == notInt.end();
}

std::string DailyQuestList::ListPath() { return PathManager::PersistentDataPath() + ListFile; }

// An index is recorded only after the other checks pass, so a rejected entry does not use it up:
// index 7 with points 0 is dropped, and a later index 7 with points 5 is still kept. Among good
// entries the first one wins.
std::vector<DailyQuestInfo> DailyQuestList::Playable(std::vector<DailyQuestInfo> list) {
  std::vector<DailyQuestInfo> kept;
  std::set<int> indexes;
  for (DailyQuestInfo& q : list) {
    const int type = static_cast<int>(q.type), stat = static_cast<int>(q.statName);
    std::string why;
    // viral is the upper bound, so a kind added after it is turned away until this test is moved
    // along.
    if (type < 0 || type > static_cast<int>(DailyQuestType::viral))
      why = "of an unknown kind";
    else if (stat < 0 || static_cast<size_t>(stat) >= EnumCount<DailyStatName>())
      why = "of an unknown statistic";
    else if (q.points < 1)
      why = "with a target below 1";
    else if (!indexes.insert(q.index).second)
      why = "with an index given before";
    if (!why.empty()) {
      engine::Log::Warning("Quest " + std::to_string(q.index) + " " + why + " is left out");
      continue;
    }
    kept.push_back(std::move(q));
  }
  return kept;
}

// An empty array is a valid list without quests, not a failure. `error` may be null.
std::optional<std::vector<DailyQuestInfo>> DailyQuestList::ParseList(const std::string& text, std::string* error) {
  const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = "it is not valid JSON";
    return std::nullopt;
  }
  if (!json.is_array()) {
    if (error) *error = "it is not a list of quests";
    return std::nullopt;
  }
  std::vector<DailyQuestInfo> list;
  try {
    // An exception here drops the quests read so far, so callers get either a whole list or
    // nothing.
    engine::JsonField<std::vector<DailyQuestInfo>>::Read(json, list, "");
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  return Playable(std::move(list));
}

// Takes the entries as they are: the filter runs in ParseList, not here, and the list file is not
// written.
void DailyQuestList::SetList(std::vector<DailyQuestInfo> list) {
  questList = std::move(list);
  AddQuestStatus();
  SetImagesToQuests();
}

LoadResult DailyQuestList::LoadFromDefaultPath() {
  LoadResult result;
  const std::string path = ListPath();
  std::error_code ec;
  // No file is no error: the result goes back as it was made and the current quests stay.
  if (!fs::exists(path, ec)) return result;
  std::string error;
  std::optional<std::vector<DailyQuestInfo>> list;
  if (const auto text = engine::ReadWholeFile(path)) {
    // The size is checked before parsing, so an oversized file is never parsed.
    if (text->size() > SaveManager::MaxFileSize)
      error = "the file is too large";
    else
      list = ParseList(*text, &error);
  } else {
    error = "the file cannot be read";
  }
  if (!list) {
    // The damaged file is kept beside under a name of its own; the next save writes a new one.
    std::string aside = path + SaveManager::SetAsideSuffix;
    // Looks for a free name so that earlier set-aside files survive: first the plain suffix, then
    // ".1", ".2" and so on. The bound ends the search at ".999".
    for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n)
      aside = path + SaveManager::SetAsideSuffix + "." + std::to_string(n);
    fs::rename(path, aside, ec);
    engine::Log::Error("The quest list " + path + " is damaged (" + error + "); it was set aside as " + aside +
                       " and the quests stay as they were");
    result.status = LoadStatus::Unreadable;
    result.error = error;
    result.setAsidePath = aside;
    return result;
  }
  questList = std::move(*list);
  AddQuestStatus();
  SetImagesToQuests();
  GameLog::Log("Daily Quest list loaded");
  result.status = LoadStatus::Loaded;
  return result;
}

bool DailyQuestList::SaveToDefaultPath() {
  const std::string path = ListPath();
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const DailyQuestInfo& q : questList) json.push_back(engine::ToJson(q));
  std::error_code ec;
  // The error code is not looked at, because a folder that could not be made shows up as a failed
  // write below.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string error;
  if (!engine::AtomicFile::Write(path, json.dump(4), &error)) {
    engine::Log::Error("Method <SaveToJSON>: Exception - " + error);
    // The handler is optional, and calling an empty std::function would throw.
    if (SaveManager::onSaveError) {
      SaveFailure failure;
      failure.filePath = path;
      failure.reason = error;
      SaveManager::onSaveError(failure);
    }
    return false;
  }
  return true;
}

// Adds only what is missing, so the flags of known quests survive a new list, and statuses of
// quests that left the list stay too. With statuses for 1 and 2 and a list of 2 and 3, only 3 is
// added.
void DailyQuestList::AddQuestStatus() {
  DailyQuestData* data = DailyQuestData::Instance();
  if (!data) return;
  std::set<int> have;
  for (const QuestStatus& s : data->statusList) have.insert(s.questIndex);
  for (const DailyQuestInfo& q : questList)
    if (!have.count(q.index)) {
      QuestStatus status;
      status.questIndex = q.index;
      data->statusList.push_back(status);
      // Covers an index that appears twice in the list, as SetList does not filter.
      have.insert(q.index);
    }
  data->SaveToDefaultPath();
}

// Icons are not part of the list file, so this must run after each replacement of questList. A
// quest without a picture entry keeps its icon; of several entries for one index the last wins.
void DailyQuestList::SetImagesToQuests() {
  for (DailyQuestInfo& q : questList)
    for (const QuestImageData& d : images.data)
      if (d.index == q.index) q.icon = d.image;
}

// Nothing is marked as shown here, so a quest comes back, and is logged, on each call until
// SetShown or a claim. The entries are copies, but their setters work by index and so still reach
// the shared status.
void DailyQuestList::CheckQuests() {
  achievedQuests.clear();
  for (const DailyQuestInfo& q : questList)
    if (q.Achieved() && !q.IsShown() && q.isDaily()) {
      achievedQuests.push_back(q);
      LogQuest(AnalyticsController::QuestsEnum::Get, q.index);
    }
}

bool DailyQuestList::GetIfAchieved(int index) const {
  const DailyQuestInfo* q = ByIndex(index);
  return q && q->Achieved();
}

// The pointer leads into questList and must not be kept once the list is replaced or resized.
const DailyQuestInfo* DailyQuestList::ByIndex(int index) const {
  for (const DailyQuestInfo& q : questList)
    if (q.index == index) return &q;
  return nullptr;
}

}  // namespace Brawler
