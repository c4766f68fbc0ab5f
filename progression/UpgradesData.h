#pragma once

#include <memory>
#include <string>

#include "foundation/DataObject.h"
#include "foundation/SaveManager.h"
#include "progression/UpgradesList.h"

namespace Brawler::Upgrades {

struct UpgradesDataFields {
  UpgradesList localPlayer;
  UpgradesList otherPlayer;

  template <class V>
  void Fields(V& v) {
    v("localPlayer", localPlayer);
    v("otherPlayer", otherPlayer);
  }
};

/// The upgrade progress of the local player and of the other side (a bot's set or the online
/// opponent's). Made only by the global controller at start-up; creating it loads it.
class UpgradesData : public DataObject<UpgradesData>, public SavedFields<UpgradesDataFields> {
 public:
  static constexpr const char* DataObjectName = "UpgradesData";
  static constexpr const char* FileName = "UpgradesData";
  static constexpr const char* JsonFileName = "/upgradesData.json";

  static UpgradesData* Instance() { return Find(); }

  std::shared_ptr<ISaveLoadDataHandler> saveLoadDataHandler = std::make_shared<SaveManager>(FileName);

  /// The first record of that kind in the chosen side's lists, or null.
  WeaponUpgradeData* GetUpgradeData(WeaponType type, bool isLocal);
  ShieldUpgradeData* GetUpgradeData(ShieldType type, bool isLocal);
  BonusUpgradeData* GetUpgradeData(BonusType type, bool isLocal);

  void CheckWeaponList(bool forBot);
  void CheckShieldList(bool forBot);
  void CheckBonusList(bool forBot);
  /// Completes the other side's lists and applies the bot upgrade set of the profile's bot level.
  void SetBotUpgrades();
  void SetOtherMultiUpgrades(const UpgradesList& list) { otherPlayer = list; }
  /// New empty lists for both sides, saved.
  void ClearData();

  LoadResult Load();
  bool SaveToDefaultPath();
  bool SaveToJSON(const std::string& path);
  LoadResult LoadFromJSON(const std::string& path);
  const LoadResult& LastLoad() const { return lastLoad; }

  static std::string JsonPath();

  void Awake() override;

 private:
  UpgradesList& Side(bool isLocal) { return isLocal ? localPlayer : otherPlayer; }
  LoadResult lastLoad;
};

}  // namespace Brawler::Upgrades
