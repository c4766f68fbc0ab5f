/*
 * Ties each rewards component class to the name by which scene data and injection find it; a name
 * changed here no longer matches data that uses the old one.
 */
#include "rewards/RewardsComponents.h"

#include "foundation/Settings.h"
#include "platform/di/ComponentTypes.h"
#include "rewards/DailyQuestList.h"
#include "rewards/OldRoulette.h"
#include "rewards/QuestConstruct.h"
#include "rewards/Roulette.h"
#include "rewards/RouletteModManager.h"
#include "rewards/RouletteTestCorner.h"
#include "rewards/WinCharacter.h"

namespace Brawler {

void RegisterRewardsComponents() {
  engine::RegisterComponent<DailyQuestList>("DailyQuestList");
  engine::RegisterComponent<QuestConstruct>("QuestConstruct");
  engine::RegisterComponent<Roulette::RouletteModManager>("RouletteModManager");
  // Two classes are called Roulette, in different namespaces. This one takes the plain name and
  // the earlier one is registered as "OldRoulette", so that data can tell them apart.
  engine::RegisterComponent<Roulette::Roulette>("Roulette");
  engine::RegisterComponent<Roulette::RouletteWheel>("RouletteWheel");
  engine::RegisterComponent<Roulette::WinCharacter>("WinCharacter");
  engine::RegisterComponent<Roulette::RouletteTestCorner>("RouletteTestCorner");
  engine::RegisterComponent<Roulette::RouletteTestInstaller>("RouletteTestInstaller");
  // The earlier roulette: nothing in play uses it, but data may name its component and installer.
  engine::RegisterComponent<OldRoulette::Roulette>("OldRoulette");
  engine::RegisterComponent<OldRoulette::RouletteInstaller>("RouletteInstaller");
}

}  // namespace Brawler
