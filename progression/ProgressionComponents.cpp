/*
 * Makes progression's component classes known to the engine under string names and adds two parts
 * to the screen report. Each name is the key for its type, so data that refers to a component has
 * to use the string given here, which need not match the class name.
 */
#include "progression/ProgressionComponents.h"

#include "foundation/ScreenReport.h"
#include "platform/di/ComponentTypes.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStatsStore.h"
#include "progression/BuyCoinsEnergy.h"
#include "progression/CoinsHandler.h"
#include "progression/EnergyHandler.h"
#include "progression/LocalStatsMenu.h"
#include "progression/PackSelect.h"
#include "progression/RankBadge.h"
#include "progression/SoulsHandler.h"
#include "progression/UpgradesMenu.h"

namespace Brawler {

void RegisterProgressionComponents() {
  engine::RegisterComponent<AchievementListData>("AchievementListData");
  // This key differs from the class name: AchievementStatsStore is registered as
  // "AchievementStats".
  engine::RegisterComponent<AchievementStatsStore>("AchievementStats");
  engine::RegisterComponent<CoinsHandler>("CoinsHandler");
  engine::RegisterComponent<SoulsHandler>("SoulsHandler");
  engine::RegisterComponent<EnergyHandler>("EnergyHandler");
  engine::RegisterComponent<LocalStatsMenu>("LocalStatsMenu");
  engine::RegisterComponent<RankBadge>("RankBadge");
  engine::RegisterComponent<BuyCoinsEnergy>("BuyCoinsEnergy");
  engine::RegisterComponent<Upgrades::UpgradesMenu>("UpgradesMenu");
  engine::RegisterComponent<Upgrades::UpgradeIcon>("UpgradeIcon");
  engine::RegisterComponent<PackSelect>("PackSelect");
  // Both report parts call static Describe methods and capture nothing, so they hold no pointer to
  // a menu or panel.
  ScreenReport::AddPart("upgrades", [] { return Upgrades::UpgradesMenu::Describe(); });
  ScreenReport::AddPart("energyPanel", [] { return BuyCoinsEnergy::Describe(); });
}

}  // namespace Brawler
