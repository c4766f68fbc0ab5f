#include "progression/UpgradesData.h"

#include <algorithm>

#include "foundation/EnumNames.h"
#include "foundation/LevelSettings.h"
#include "foundation/PlayerGlobalSettings.h"

namespace Brawler::Upgrades {

namespace {

template <class Record, class Kind>
Record* FirstOf(std::vector<Record>& list, Kind type) {
  for (auto& record : list)
    if (record.type == type) return &record;
  return nullptr;
}

// Appends a zero record for every kind the list lacks, in the kinds' order.
template <class Record, class Kind>
void Complete(std::vector<Record>& list) {
  for (size_t i = 0; i < EnumCount<Kind>(); ++i) {
    const auto kind = static_cast<Kind>(i);
    if (FirstOf(list, kind)) continue;
    Record fresh;
    fresh.type = kind;
    list.push_back(fresh);
  }
}

}  // namespace

WeaponUpgradeData* UpgradesData::GetUpgradeData(WeaponType type, bool isLocal) {
  return FirstOf(Side(isLocal).weaponUpgrades, type);
}
ShieldUpgradeData* UpgradesData::GetUpgradeData(ShieldType type, bool isLocal) {
  return FirstOf(Side(isLocal).shieldUpgrades, type);
}
BonusUpgradeData* UpgradesData::GetUpgradeData(BonusType type, bool isLocal) {
  return FirstOf(Side(isLocal).bonusUpgrades, type);
}

void UpgradesData::CheckWeaponList(bool forBot) {
  Complete<WeaponUpgradeData, WeaponType>(Side(!forBot).weaponUpgrades);
  SaveToDefaultPath();
}
void UpgradesData::CheckShieldList(bool forBot) {
  Complete<ShieldUpgradeData, ShieldType>(Side(!forBot).shieldUpgrades);
  SaveToDefaultPath();
}
void UpgradesData::CheckBonusList(bool forBot) {
  Complete<BonusUpgradeData, BonusType>(Side(!forBot).bonusUpgrades);
  SaveToDefaultPath();
}

void UpgradesData::SetBotUpgrades() {
  CheckWeaponList(true);
  CheckShieldList(true);
  CheckBonusList(true);
  const LevelSettings* settings = LevelSettings::Active();
  if (!settings || !settings->upgradeSettings) return;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  settings->upgradeSettings->SetBotSettings(otherPlayer, profile ? profile->botLevel : 0);
}

void UpgradesData::ClearData() {
  localPlayer = UpgradesList{};
  otherPlayer = UpgradesList{};
  SaveToDefaultPath();
}

void UpgradesData::AfterLoad(const LoadResult& /*result*/) {
  CheckWeaponList(false);
  CheckShieldList(false);
  CheckBonusList(false);
}

}  // namespace Brawler::Upgrades
