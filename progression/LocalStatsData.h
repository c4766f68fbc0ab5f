#pragma once

#include <memory>
#include <string>

#include "foundation/DataObject.h"
#include "foundation/EnumNames.h"
#include "foundation/SaveManager.h"
#include "progression/LocalStat.h"

namespace Brawler {

struct LocalStatsFields {
  NamedKeyMap<LocalStat, int> stats;

  template <class V>
  void Fields(V& v) {
    v("stats", stats);
  }
};

/// The counters of the statistics screen. Made only by the global controller at start-up; creating
/// it loads it.
class LocalStatsData : public DataObject<LocalStatsData>, public SavedFields<LocalStatsFields> {
 public:
  static constexpr const char* DataObjectName = "LocalStatsData";
  static constexpr const char* FileName = "LocalStatsData";
  static constexpr const char* JsonFileName = "/localstats.json";

  static LocalStatsData* Instance() { return Find(); }

  std::shared_ptr<ISaveLoadDataHandler> saveLoadDataHandler = std::make_shared<SaveManager>(FileName);

  void AddLocalStat(LocalStat stat);
  /// The counter; a missing one is made at 0 in memory.
  int GetLocalStat(LocalStat stat) { return stats[stat]; }
  /// Empties every counter and saves.
  void Clear();

  LoadResult Load();
  bool SaveToDefaultPath();
  bool SaveToJSON(const std::string& path);
  LoadResult LoadFromJSON(const std::string& path);
  const LoadResult& LastLoad() const { return lastLoad; }
  static std::string JsonPath();

  void Awake() override;

 private:
  LoadResult lastLoad;
};

}  // namespace Brawler
