#include "rewards/RewardsComponents.h"

#include "platform/di/ComponentTypes.h"
#include "foundation/Settings.h"
#include "rewards/DailyQuestList.h"
#include "rewards/Roulette.h"
#include "rewards/RouletteModManager.h"
#include "rewards/RouletteTestCorner.h"
#include "rewards/WinCharacter.h"

namespace Brawler {

void RegisterRewardsComponents() {
  engine::RegisterComponent<DailyQuestList>("DailyQuestList");
  engine::RegisterComponent<Roulette::RouletteModManager>("RouletteModManager");
  engine::RegisterComponent<Roulette::Roulette>("Roulette");
  engine::RegisterComponent<Roulette::RouletteWheel>("RouletteWheel");
  engine::RegisterComponent<Roulette::WinCharacter>("WinCharacter");
  engine::RegisterComponent<Roulette::RouletteTestCorner>("RouletteTestCorner");
  engine::RegisterComponent<Roulette::RouletteTestInstaller>("RouletteTestInstaller");
}

}  // namespace Brawler
