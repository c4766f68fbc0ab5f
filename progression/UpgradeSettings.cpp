/*
 * Gives the opponent the upgrade records prepared for the profile's bot level. The first template
 * with that level decides; without a profile the level is 0.
 */
#include "progression/UpgradeSettings.h"

#include "foundation/PlayerGlobalSettings.h"
#include "progression/UpgradesData.h"

namespace Brawler {

namespace {

// Replaces whole records of the same type. A type missing from the target is not added, so the
// target needs a record for each type it should receive.
template <class Record>
void ReplaceByType(std::vector<Record>& target, const std::vector<Record>& source) {
  for (const Record& entry : source)
    for (Record& record : target)
      if (record.type == entry.type) record = entry;
}

}  // namespace

void UpgradeSettings::SetBotSettings() const {
  auto* data = Upgrades::UpgradesData::Instance();
  const auto* profile = PlayerGlobalSettings::Instance();
  if (!data) return;
  const int botLevel = profile ? profile->botLevel : 0;
  for (const BotUpgradeTemplate& entry : botUpgrades) {
    if (entry.level != botLevel) continue;
    if (!entry.settings) return;
    ReplaceByType(data->otherPlayer.weaponUpgrades, entry.settings->weaponUpgrades);
    ReplaceByType(data->otherPlayer.shieldUpgrades, entry.settings->shieldUpgrades);
    ReplaceByType(data->otherPlayer.bonusUpgrades, entry.settings->bonusUpgrades);
    return;
  }
}

}  // namespace Brawler
