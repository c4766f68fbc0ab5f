#include "progression/ProgressionComponents.h"

#include "platform/di/ComponentTypes.h"
#include "progression/CoinsHandler.h"
#include "progression/EnergyHandler.h"
#include "progression/LocalStatsMenu.h"
#include "progression/SoulsHandler.h"

namespace Brawler {

void RegisterProgressionComponents() {
  engine::RegisterComponent<CoinsHandler>("CoinsHandler");
  engine::RegisterComponent<SoulsHandler>("SoulsHandler");
  engine::RegisterComponent<EnergyHandler>("EnergyHandler");
  engine::RegisterComponent<LocalStatsMenu>("LocalStatsMenu");
}

}  // namespace Brawler
