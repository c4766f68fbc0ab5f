#include "foundation/UpgradeSettings.h"


namespace Brawler {

namespace {

template <class Record>
void ReplaceByType(std::vector<Record>& target, const std::vector<Record>& source) {
  for (const Record& entry : source)
    for (Record& record : target)
      if (record.type == entry.type) record = entry;
}

}  // namespace

void UpgradeSettings::SetBotSettings(Upgrades::UpgradesList& otherPlayer, int botLevel) const {
  for (const BotUpgradeTemplate& entry : botUpgrades) {
    if (entry.level != botLevel) continue;
    if (!entry.settings) return;
    ReplaceByType(otherPlayer.weaponUpgrades, entry.settings->weaponUpgrades);
    ReplaceByType(otherPlayer.shieldUpgrades, entry.settings->shieldUpgrades);
    ReplaceByType(otherPlayer.bonusUpgrades, entry.settings->bonusUpgrades);
    return;
  }
}

}  // namespace Brawler
