#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DataObject.h"
#include "platform/core/DateTime.h"
#include "rewards/DailyStatName.h"

namespace Brawler {

class DailyQuestList;

/// The state of one quest.
struct QuestStatus {
  int questIndex = 0;
  bool claimed = false;
  bool claimedMore = false;
  bool shown = false;
  template <class V>
  void Fields(V& v) {
    v("questIndex", questIndex);
    v("claimed", claimed);
    v("claimedMore", claimedMore);
    v("shown", shown);
  }
};

/// One daily statistic: an integer, or a set of distinct texts.
struct DailyStatField {
  DailyStatName statName = DailyStatName::wins;
  int intValue = 0;
  std::vector<std::string> listValue;
  template <class V>
  void Fields(V& v) {
    v("statName", statName);
    v("intValue", intValue);
    v("listValue", listValue);
  }
  /// The points: the integer, or the number of texts of a set statistic.
  int Value() const;
  void AddIntValue(int i) { intValue += i; }
  void SetIntValue(int i) { intValue = i; }
  void AddListValue(const std::string& str);
  void ClearList() { listValue.clear(); }
};

struct DailyQuestFields {
  std::vector<QuestStatus> statusList;
  std::vector<int> todaysQuests;
  bool changed0 = false, changed1 = false, changed2 = false;
  engine::DateTime thisLoadTime;
  engine::DateTime lastResetTime;
  std::vector<DailyStatField> statisticList;

  template <class V>
  void Fields(V& v) {
    v("statusList", statusList);
    v("todaysQuests", todaysQuests);
    v("changed0", changed0);
    v("changed1", changed1);
    v("changed2", changed2);
    v("thisLoadTime", thisLoadTime);
    v("lastResetTime", lastResetTime);
    v("statisticList", statisticList);
  }
};

/// Daily-quest progress, saved as plain JSON in "/DailyQuests/dailyQuestData.json" after every change.
/// Each statistic is written with its points ("Value") and the file ends with "ThisLoadTime", which a
/// load applies after both stored times (it runs the day's reset check on them).
class DailyQuestData : public DataObject<DailyQuestData>, public SavedFields<DailyQuestFields> {
 public:
  static constexpr const char* DataObjectName = "DailyQuestData";
  static constexpr const char* DataFile = "/DailyQuests/dailyQuestData.json";

  /// The quest state; made (and loaded) when there is none.
  static DailyQuestData* Instance();

  LoadResult Load();
  LoadResult LoadFromJSON(const std::string& path);
  bool SaveToJSON(const std::string& path);
  bool SaveToDefaultPath();
  /// Gives every statistic its field (and saves).
  void CheckStatList();
  void AddStatistic(DailyStatName stat, int value);
  void AddStatistic(DailyStatName stat, const std::string& value);
  void SetStatistic(DailyStatName stat, int value);
  void ClearListStatistic(DailyStatName stat);
  /// The points of a statistic; -1 when it has no field.
  int StatisticValue(DailyStatName stat) const;
  const LoadResult& LastLoad() const { return lastLoad; }

  /// The time last handed in by the clock (local time); setting it runs the day's reset check.
  engine::DateTime ThisLoadTime() const { return thisLoadTime; }
  void SetThisLoadTime(engine::DateTime value);
  /// 22 hours or more since the last reset: everything of the day is cleared and new quests drawn.
  /// A clock set back before the last reset moves the reset there instead (nothing is cleared).
  void CheckTime();
  void ClearData();
  /// One status per quest of the list, in list order, all flags cleared.
  void CheckStatusList();
  /// Draws the quests of the day when there are none: one viral, one monetization, one retention
  /// quest (a kind without quests leaves its slot at -1).
  void SetTodayQuests();
  /// Swaps today's quest `i` for another quest of its kind that is not among today's; false (and no
  /// change) when there is none.
  bool CycleQuest(int i);
  /// Whether today's quest `i` has another quest of its kind to be swapped for.
  bool CanCycle(int i) const;
  /// The slot of quest `index` among today's quests; -1 when it is not one of them.
  int SlotOf(int index) const;
  bool& Changed(int slot);
  QuestStatus* StatusOf(int questIndex);

  nlohmann::ordered_json ToSaveJson() const override;
  bool PopulateFromSaveJson(const nlohmann::ordered_json& json, std::string* error) override;

  static constexpr double ResetHours = 22.0;
  /// Draws a position from 0 to count - 1 (tests may fix it).
  static inline std::function<int(int count)> draw;

  static std::string DataPath();
  /// Filled in by start-up: the quest list of the running game (GlobalController.dailyQuest).
  static inline std::function<const DailyQuestList*()> questList;

  void Awake() override;

 private:
  /// Statistics count only once the guided first menu is over.
  static bool Counting();
  static bool IsIntValue(DailyStatName stat);
  static int Draw(int count);
  const DailyQuestList* Quests() const;
  LoadResult lastLoad;
  std::optional<engine::DateTime> loadedThisLoadTime;  // "ThisLoadTime" of the file being read
};

}  // namespace Brawler
