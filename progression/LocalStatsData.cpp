/*
 * Each change to the counters is saved at once, inside the call.
 */
#include "progression/LocalStatsData.h"

namespace Brawler {

void LocalStatsData::AddLocalStat(LocalStat stat) {
  stats[stat] += 1;
  SaveToDefaultPath();
}

void LocalStatsData::Clear() {
  stats.clear();
  SaveToDefaultPath();
}

}  // namespace Brawler
