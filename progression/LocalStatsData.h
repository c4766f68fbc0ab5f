#pragma once

#include "foundation/EncipheredRecord.h"
#include "foundation/EnumNames.h"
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
class LocalStatsData : public EncipheredRecord<LocalStatsData, LocalStatsFields> {
 public:
  static constexpr const char* DataObjectName = "LocalStatsData";
  static constexpr const char* FileName = "LocalStatsData";
  static constexpr const char* JsonFileName = "/localstats.json";
  static constexpr EncipheredRecordTexts Texts{.savingEnciphered = "Saving encrypted localstats",
                                               .savingJson = "Saving json localstats to ",
                                               .jsonLoaded = "localstats from json loaded",
                                               .encipheredLoaded = "localstats encrypted loaded"};

  static LocalStatsData* Instance() { return Find(); }

  void AddLocalStat(LocalStat stat);
  /// The counter; a missing one is made at 0 in memory.
  int GetLocalStat(LocalStat stat) { return stats[stat]; }
  /// Empties every counter and saves.
  void Clear();
};

}  // namespace Brawler
