#include "rewards/RewardsComponents.h"

#include "platform/di/ComponentTypes.h"
#include "rewards/DailyQuestList.h"

namespace Brawler {

void RegisterRewardsComponents() { engine::RegisterComponent<DailyQuestList>("DailyQuestList"); }

}  // namespace Brawler
