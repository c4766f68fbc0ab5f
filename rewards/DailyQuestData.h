#pragma once

#include <functional>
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
  const LoadResult& LastLoad() const { return lastLoad; }

  static std::string DataPath();
  /// Filled in by start-up: the quest list of the running game (GlobalController.dailyQuest).
  static inline std::function<const DailyQuestList*()> questList;

  void Awake() override;

 private:
  /// Statistics count only once the guided first menu is over.
  static bool Counting();
  static bool IsIntValue(DailyStatName stat);
  LoadResult lastLoad;
};

}  // namespace Brawler
