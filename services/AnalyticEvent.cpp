/*
 * Reports the first league fight as the component starts, if an analytics controller exists.
 */
#include "services/AnalyticEvent.h"

#include "services/AnalyticsModuleManager.h"

namespace Brawler {

void AnalyticEventLeagueFirstLevel::Start() {
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics()) analytics->StartLeagueFight1();
}

}  // namespace Brawler
