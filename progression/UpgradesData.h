#pragma once

#include "foundation/EncipheredRecord.h"
#include "foundation/RecordLoading.h"
#include "foundation/UpgradesList.h"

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
/// opponent's). Made only by the global controller at start-up; creating it loads it, and every load
/// ends by completing the local player's lists. The JSON-saves file holds the local player's lists alone.
class UpgradesData : public EncipheredRecord<UpgradesData, UpgradesDataFields> {
 public:
  static constexpr const char* DataObjectName = "UpgradesData";
  static constexpr const char* FileName = "UpgradesData";
  static constexpr const char* JsonFileName = "/upgradesData.json";
  static constexpr EncipheredRecordTexts Texts{.savingJson = "Saving upgrades data to ",
                                               .jsonLoaded = "Upgrades Data loaded",
                                               .jsonLoadedToEngineLog = true};

  static UpgradesData* Instance() { return Find(); }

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

 protected:
  SavedRecord& JsonForm() override { return localPlayerForm; }
  void AfterLoad(const LoadResult& result) override;

 private:
  UpgradesList& Side(bool isLocal) { return isLocal ? localPlayer : otherPlayer; }
  RecordRef<UpgradesList> localPlayerForm{localPlayer};
};

}  // namespace Brawler::Upgrades
