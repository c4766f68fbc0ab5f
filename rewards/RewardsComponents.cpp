#include "rewards/RewardsComponents.h"

#include "platform/di/ComponentTypes.h"
#include "rewards/DailyQuestList.h"
#include "rewards/RouletteModManager.h"

namespace Brawler {

void RegisterRewardsComponents() {
  engine::RegisterComponent<DailyQuestList>("DailyQuestList");
  engine::RegisterComponent<Roulette::RouletteModManager>("RouletteModManager");
}

}  // namespace Brawler
