#include "bots/BotsRegistration.h"

#include "bots/Grid.h"
#include "bots/NodeTrigger.h"
#include "bots/PathRequestManager.h"
#include "bots/Pathfinding.h"
#include "platform/di/ComponentTypes.h"

namespace Brawler {

void RegisterBots() {
  using namespace ArtificialIntelligence::Path;
  engine::RegisterComponent<Grid>("Grid");
  engine::RegisterComponent<NodeTrigger>("NodeTrigger");
  engine::RegisterComponent<Pathfinding>("Pathfinding");
  engine::RegisterComponent<PathRequestManager>("PathRequestManager");
}

}  // namespace Brawler
