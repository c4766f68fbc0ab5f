#include "progression/UpgradesData.h"

#include <algorithm>
#include <filesystem>

#include "foundation/EnumNames.h"
#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/GlobalController.h"
#include "foundation/PathManager.h"
#include "foundation/RecordLoading.h"
#include "platform/core/Log.h"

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

std::string UpgradesData::JsonPath() { return PathManager::PersistentDataPath() + JsonFileName; }

void UpgradesData::Awake() {
  DataObject<UpgradesData>::Awake();
  Load();
}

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
  if (GlobalController::instance && GlobalController::instance->gameSettings &&
      GlobalController::instance->gameSettings->upgradeSettings)
    GlobalController::instance->gameSettings->upgradeSettings->SetBotSettings();
}

void UpgradesData::ClearData() {
  localPlayer = UpgradesList{};
  otherPlayer = UpgradesList{};
  SaveToDefaultPath();
}

bool UpgradesData::SaveToDefaultPath() {
  if (GlobalController::JsonSaves()) return SaveToJSON(JsonPath());
  return saveLoadDataHandler->Save(*this);
}

bool UpgradesData::SaveToJSON(const std::string& path) {
  GameLog::LogFormat("Saving upgrades data to {0}", true, path);
  RecordRef<UpgradesList> local(localPlayer);
  return SaveManager::ForFile(path, std::make_shared<PlainText>()).Save(local);
}

LoadResult UpgradesData::LoadFromJSON(const std::string& path) {
  RecordRef<UpgradesList> local(localPlayer);
  LoadResult result = SaveManager::ForFile(path, std::make_shared<PlainText>()).Load(local);
  if (result.HasData()) engine::Log::Info("Upgrades Data loaded");
  return result;
}

LoadResult UpgradesData::Load() {
  const std::string json = JsonPath();
  std::error_code ec;
  LoadResult result;
  if (GlobalController::JsonSaves()) {
    result = LoadFromJSON(json);
  } else {
    LoadResult moved;
    if (std::filesystem::exists(json, ec)) {
      moved = LoadFromJSON(json);
      if (moved.HasData() && SaveToDefaultPath()) std::filesystem::remove(json, ec);
    }
    result = saveLoadDataHandler->Load(*this);
    if (moved.status == LoadStatus::Unreadable && !result.HasData()) result = moved;
  }
  lastLoad = result;
  CheckWeaponList(false);
  CheckShieldList(false);
  CheckBonusList(false);
  return result;
}

}  // namespace Brawler::Upgrades
