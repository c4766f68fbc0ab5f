/*
 * Turns the player's deeds into achievement points, tier flags and rank stars, and carries them to
 * and from the main save. The state itself lives in an AchievementListData, which every method
 * reaches through Data or List, so without one the methods do nothing or return a default. Points
 * change through the increment and update calls; UpdateAchievementStatus later turns points into
 * reached tiers. UploadAllStats writes the points and stars, while SetUserAchievementData writes
 * the flags and the custom record. LoadSaved must run before either of them, since both overwrite
 * the saved texts with what is in memory.
 */
#include "progression/AchievementStatsStore.h"

#include <algorithm>
#include <filesystem>

#include "foundation/EnumNames.h"
#include "foundation/GameLog.h"
#include "foundation/PathManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/os/AtomicFile.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {

namespace {

// The gate for counted deeds: without a profile, or with customMenu below 5, increments and
// updates are dropped. The tutorial achievement and the rank stars do not pass through it.
bool Counting() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile && profile->customMenu >= 5;
}

// Indent -1 puts the JSON on one line, and the `replace` handler swaps invalid UTF-8 for a
// replacement character, where the default handler would throw in the middle of a save.
std::string Compact(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A list of custom entries cut to the threshold T: the first T - 1 entries and the last one stay.
template <class List>
void Truncate(List& list, const AchievementInfo& info) {
  // With a threshold of 5 and 8 entries, the three at positions 4 to 6 are erased: positions 0 to
  // 3 and the newest entry remain, five in all.
  const std::optional<int> threshold = info.Threshold();
  const int length = static_cast<int>(list.size());
  // A threshold below 1 would cut from before the list: such data is refused at load, and kept
  // whole here.
  if (threshold && *threshold >= 1 && *threshold < length)
    list.erase(list.begin() + (*threshold - 1), list.begin() + (*threshold - 1) + (length - *threshold));
}

}  // namespace

// Only the first store becomes the live one. A list already set in `dataAsset` is kept; otherwise
// the one on the same object is taken.
void AchievementStatsStore::Awake() {
  if (!instance) instance = this;
  if (!dataAsset) dataAsset = GetComponent<AchievementListData>();
}

void AchievementStatsStore::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Prefers the store's own list and falls back to the live one, so the result can be null when
// neither exists.
AchievementListData* AchievementStatsStore::Data() {
  if (AchievementListData* d = dataAsset.get()) return d;
  return AchievementListData::instance;
}

std::vector<AchievementInfo>* AchievementStatsStore::List() {
  AchievementListData* d = Data();
  return d ? &d->achievements : nullptr;
}

// The first achievement that counts the statistic answers for it. -1 means that none does, or that
// there is no list, which keeps it apart from a real count of 0.
int AchievementStatsStore::GetStatistic(StatName stat) {
  if (std::vector<AchievementInfo>* list = List())
    for (const AchievementInfo& a : *list)
      if (a.statisticName == stat) return a.currentPoints;
  return -1;
}

// Every achievement counting the statistic is visited in list order, and each one capped at its
// threshold reduces what the following ones receive. With 8 points, an increment of 5 and a
// threshold of 10, the first ends at 10 and the next is given 2.
void AchievementStatsStore::IncrementLocalStat(StatName stat, int increment, bool updateNow) {
  if (!Counting()) return;
  std::vector<AchievementInfo>* list = List();
  if (!list) return;
  for (AchievementInfo& a : *list) {
    if (a.statisticName != stat) continue;
    const std::optional<int> threshold = a.Threshold();
    if (threshold && a.currentPoints + increment > *threshold) {
      // What is carried to the next achievement of the statistic never goes below nothing.
      increment = std::max(0, *threshold - a.currentPoints);
      a.currentPoints = *threshold;
    } else if (a.t3got) {
      return;
    } else {
      a.currentPoints += increment;
    }
  }
  if (updateNow) UploadStat(stat);
}

// Sets the points where IncrementLocalStat adds to them. A capped value stays capped for the rest
// of the list: 15 against a threshold of 10 stores 10 here and passes 10 on to the next
// achievement of the statistic.
void AchievementStatsStore::UpdateLocalStat(StatName stat, int value, bool updateNow) {
  if (!Counting()) return;
  std::vector<AchievementInfo>* list = List();
  if (!list) return;
  for (AchievementInfo& a : *list) {
    if (a.statisticName != stat) continue;
    const std::optional<int> threshold = a.Threshold();
    if (threshold && value > *threshold) {
      value = *threshold;
      a.currentPoints = value;
    } else if (a.t3got) {
      return;
    } else {
      a.currentPoints = value;
    }
  }
  if (updateNow) UploadStat(stat);
}

// Writes `tier` straight into the points of the first achievement counting testXP, without a
// threshold or the customMenu gate, so it also works early in the game.
void AchievementStatsStore::SetTutorialAchievement(int tier, bool updateNow) {
  std::vector<AchievementInfo>* list = List();
  if (!list) return;
  for (AchievementInfo& a : *list)
    if (a.statisticName == StatName::testXP) {
      a.currentPoints = tier;
      if (updateNow) UploadStat(StatName::testXP);
      return;
    }
}

// Searches the scene on each call, so a scene without a pop-up simply shows nothing.
void AchievementStatsStore::ShowNewAchievements() {
  if (auto* popup = engine::FindObjectOfType<IAchievementPopup>()) popup->GetNewAchievements();
}

int AchievementStatsStore::ClaimedTiers() {
  int claimed = 0;
  if (std::vector<AchievementInfo>* list = List())
    for (const AchievementInfo& a : *list) claimed += int(a.t1claimed) + int(a.t2claimed) + int(a.t3claimed);
  return claimed;
}

int AchievementStatsStore::AchievementCount() {
  std::vector<AchievementInfo>* list = List();
  return list ? static_cast<int>(list->size()) : 0;
}

CustomAchievementData* AchievementStatsStore::customAchievementData() {
  AchievementListData* d = Data();
  return d ? &d->customAchievementData : nullptr;
}

void AchievementStatsStore::AddRank(int i) {
  AchievementListData* d = Data();
  if (!d) return;
  // Clamped at zero: 3 stars and a change of -5 leave 0, not -2.
  d->rankStars = std::max(0, d->rankStars + i);
}

int AchievementStatsStore::RankStars() {
  AchievementListData* d = Data();
  return d ? d->rankStars : 0;
}

std::string AchievementStatsStore::UpdateAllStatsString() {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  if (std::vector<AchievementInfo>* list = List())
    for (const AchievementInfo& a : *list) {
      if (a.statisticName == StatName::none) continue;
      const std::string name = EnumName(a.statisticName);
      // Several achievements may count the same statistic. The first one supplies the saved value,
      // the same one that GetStatistic reads.
      if (json.contains(name)) continue;
      json[name] = a.currentPoints;
    }
  // The rank stars share the object with the statistics under the key "level". Problem refuses an
  // achievement that counts `level`, so this assignment cannot overwrite any points.
  json["level"] = RankStars();
  return Compact(json);
}

// Gives a one-entry object for a single statistic, or an empty string when no achievement counts
// it. Nothing is saved here.
std::string AchievementStatsStore::UpdateStatString(StatName statistic) {
  if (std::vector<AchievementInfo>* list = List())
    for (const AchievementInfo& a : *list)
      if (a.statisticName == statistic) {
        nlohmann::ordered_json json;
        json[EnumName(statistic)] = a.currentPoints;
        return Compact(json);
      }
  return {};
}

void AchievementStatsStore::UploadAllStats() {
  SaveFile* save = SaveFile::Instance();
  if (!save) return;
  save->achievementsSave.statistics = UpdateAllStatsString();
  save->Save();
}

// The status is refreshed first so that the flags written below include tiers reached by the
// latest points. The `statistics` text is not rewritten here; that is the work of UploadAllStats.
void AchievementStatsStore::SetUserAchievementData() {
  UpdateAchievementStatus();
  SaveFile* save = SaveFile::Instance();
  if (!save) return;
  nlohmann::ordered_json statuses = nlohmann::ordered_json::array();
  if (std::vector<AchievementInfo>* list = List())
    for (const AchievementInfo& a : *list) statuses.push_back(engine::ToJson(AchievementStatus::Of(a)));
  save->achievementsSave.statusJson = Compact(statuses);
  if (CustomAchievementData* custom = customAchievementData())
    save->achievementsSave.customStatusJson = Compact(engine::ToJson(*custom));
  save->Save();
}

// The flags are only ever set, so a tier is reported once even if the points fall later. With
// tiers at 5, 10 and 20, 12 points and no flags yet, the first two are marked and the result is 2;
// a second call returns 0. Without hasTiers only the first tier is looked at.
int AchievementStatsStore::CheckAchievement(AchievementInfo& info) {
  int count = 0;
  if (info.currentPoints >= info.t1Pts && !info.t1got) {
    info.t1got = true;
    ++count;
  }
  if (info.hasTiers) {
    if (info.currentPoints >= info.t2Pts && !info.t2got) {
      info.t2got = true;
      ++count;
    }
    if (info.currentPoints >= info.t3Pts && !info.t3got) {
      info.t3got = true;
      ++count;
    }
  }
  // One call for each new tier, so passing two tiers at once adds 2 to the daily count.
  for (int i = 0; i < count; ++i) ProgressionLinks::AddDailyStatistic(ProgressionDailyStat::getAchievement, 1);
  return count;
}

// For achievements 10 and 21 the length of the recorded list is the score, and it replaces
// whatever points they had. The list is cut first so that the score cannot pass the threshold.
void AchievementStatsStore::StatusCustomAchievements() {
  AchievementListData* d = Data();
  if (!d) return;
  if (AchievementInfo* levels = d->ByIndex(10)) {
    Truncate(d->customAchievementData.levelsPlayed, *levels);
    levels->currentPoints = static_cast<int>(d->customAchievementData.levelsPlayed.size());
  }
  if (AchievementInfo* settings = d->ByIndex(21)) {
    Truncate(d->customAchievementData.settingsPlayed, *settings);
    settings->currentPoints = static_cast<int>(d->customAchievementData.settingsPlayed.size());
  }
}

// Compares this login with the last counted one in elapsed days, not calendar dates. 36 hours is
// 1.5 days and adds one, 3 days resets the streak to 0, and 12 hours returns early without moving
// the stored time, so short gaps add up until a full day has passed.
void AchievementStatsStore::LoginAchievement() {
  AchievementListData* d = Data();
  if (!d) return;
  // A reference into the custom record: assigning to `last` changes the stored login time.
  engine::DateTime& last = d->customAchievementData.loginRewardTime;
  const double days = (d->thisLogin - last).TotalDays();
  // Comes after `days` is computed, so a first login is still measured from MinValue.
  if (last == engine::DateTime::MinValue) last = d->thisLogin;
  if (days >= 1.0 && days <= 2.0)
    IncrementLocalStat(StatName::playLevel, 1, true);
  else if (days > 2.0)
    UpdateLocalStat(StatName::playLevel, 0, true);
  else
    return;
  last = d->thisLogin;
}

void AchievementStatsStore::AllAchievements() {
  AchievementListData* d = Data();
  if (!d) return;
  AchievementInfo* all = d->ByIndex(26);
  if (!all) return;
  // The score of achievement 26 is the number of achievements whose third tier is reached. It
  // changes after the general pass, hence the separate check that follows.
  all->currentPoints = static_cast<int>(
      std::count_if(d->achievements.begin(), d->achievements.end(), [](const AchievementInfo& a) { return a.t3got; }));
  CheckAchievement(*all);
}

// The order matters. The custom lists and the login streak change points, so they come before the
// tier check, and achievement 26 counts the flags which that check sets, so it comes last.
void AchievementStatsStore::UpdateAchievementStatus() {
  std::vector<AchievementInfo>* list = List();
  if (!list) return;
  StatusCustomAchievements();
  LoginAchievement();
  for (AchievementInfo& a : *list) CheckAchievement(a);
  AllAchievements();
}

// Keeps a copy of a text that could not be read, in a file named after its field, such as
// "achievementsSave.statistics.unreadable". A failure to make the folder is not reported by
// itself, since the write after it fails and gives the reason.
void AchievementStatsStore::SetAside(const std::string& field, const std::string& text) {
  const std::string path = PathManager::PersistentDataPath() + "/Save/achievementsSave." + field + ".unreadable";
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string reason;
  if (!engine::AtomicFile::Write(path, text, &reason))
    engine::Log::Error("The unreadable achievements text could not be kept: " + reason);
}

bool AchievementStatsStore::SetStatistics() {
  SaveFile* save = SaveFile::Instance();
  if (!save || !save->achievementsSave.statistics || save->achievementsSave.statistics->empty()) return false;
  const std::string& text = *save->achievementsSave.statistics;
  const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded() || json.is_null()) {
    GameLog::LogError("Data null");
    // A literal JSON null was read correctly and holds nothing worth keeping, so only unparsable
    // text is set aside.
    if (json.is_discarded()) SetAside("statistics", text);
    return false;
  }
  if (!json.is_object()) {
    GameLog::LogError("Data null");
    SetAside("statistics", text);
    return false;
  }
  AchievementListData* d = Data();
  for (const auto& [name, value] : json.items()) {
    if (!value.is_number_integer()) {
      GameLog::LogError("The saved statistic " + name + " is not a whole number; it is left out");
      continue;
    }
    const long long number = value.get<long long>();
    // Limits the number to the range of int before narrowing: a saved 3000000000 becomes
    // 2147483647 instead of wrapping to a negative count.
    const int points = static_cast<int>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
    if (name == "level") {
      if (d) d->rankStars = std::max(0, points);
      continue;
    }
    // Unlike the saving side, this gives the value to every achievement that counts the statistic.
    // A name that matches none is ignored.
    if (std::vector<AchievementInfo>* list = List())
      for (AchievementInfo& a : *list)
        if (a.statisticName != StatName::none && name == EnumName(a.statisticName)) a.currentPoints = points;
  }
  return true;
}

void AchievementStatsStore::SetUserData(std::vector<AchievementStatus>& statusList) {
  SaveFile* save = SaveFile::Instance();
  if (!save) return;
  AchievementsSave& section = save->achievementsSave;
  // A save without flags is filled from memory first, so there is always a text to parse below and
  // the first save already holds a complete section.
  if (!section.statusJson || section.statusJson->empty()) {
    nlohmann::ordered_json current = nlohmann::ordered_json::array();
    for (const AchievementStatus& s : statusList) current.push_back(engine::ToJson(s));
    section.statusJson = Compact(current);
  }
  CustomAchievementData* custom = customAchievementData();
  if ((!section.customStatusJson || section.customStatusJson->empty()) && custom)
    section.customStatusJson = Compact(engine::ToJson(*custom));

  {
    const auto json = nlohmann::ordered_json::parse(*section.statusJson, nullptr, false);
    // Reads into a local list, so an exception halfway through cannot leave `statusList` partly
    // replaced.
    std::vector<AchievementStatus> read;
    std::string error;
    bool fits = json.is_array();
    if (fits) try {
        engine::JsonField<std::vector<AchievementStatus>>::Read(json, read, "statusJson");
      } catch (const std::exception& e) {
        error = e.what();
        fits = false;
      }
    if (!fits) {
      GameLog::LogError("The saved achievement flags could not be read" + (error.empty() ? "" : ": " + error) +
                        "; the flags in memory stay");
      SetAside("statusJson", *section.statusJson);
    } else {
      statusList = std::move(read);
    }
  }
  if (custom && section.customStatusJson) {
    const auto json = nlohmann::ordered_json::parse(*section.customStatusJson, nullptr, false);
    CustomAchievementData read;
    std::string error;
    if (!json.is_object() || !engine::TryPopulateFromJson(read, json, &error)) {
      GameLog::LogError("The saved custom achievements could not be read" + (error.empty() ? "" : ": " + error) +
                        "; the record in memory stays");
      SetAside("customStatusJson", *section.customStatusJson);
    } else {
      *custom = std::move(read);
    }
  }
  save->Save();
}

// SetUserData has to come before the last step, because it fills `statusList` from the save and
// SetDataToAchievements then copies those flags onto the achievements.
void AchievementStatsStore::LoadSaved(std::vector<AchievementStatus>& statusList) {
  SetStatistics();
  SetUserData(statusList);
  SetDataToAchievements(statusList);
}

// Matches by index rather than position, so the definitions may be reordered without mixing up the
// flags. An achievement with no saved status keeps the flags it has.
void AchievementStatsStore::SetDataToAchievements(const std::vector<AchievementStatus>& statusList) {
  std::vector<AchievementInfo>* list = List();
  if (!list) return;
  for (AchievementInfo& a : *list)
    for (const AchievementStatus& s : statusList)
      if (s.achievementIndex == a.index) s.ApplyTo(a);
}

namespace {
// A missing resource is logged and gives an empty string, so callers need no separate null check.
std::string Resource(const char* path) {
  const auto text = engine::Assets::ReadText(path);
  if (!text) engine::Log::Error(std::string("The text resource ") + path + " is missing");
  return text ? *text : std::string();
}
}  // namespace

std::string AchievementStatsStore::LoadQuestsSettings() { return Resource(QuestsSettingsResource); }
std::string AchievementStatsStore::LoadAchievementsSettings() { return Resource(AchievementsSettingsResource); }

}  // namespace Brawler
