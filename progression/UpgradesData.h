#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/EncipheredRecord.h"
#include "foundation/RandomSeed.h"
#include "foundation/RecordLoading.h"
#include "foundation/UpgradeSettings.h"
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
  static constexpr const char* BotJsonFileName = "/upgradesDataBot.json";
  static constexpr EncipheredRecordTexts Texts{
      .savingJson = "Saving upgrades data to ", .jsonLoaded = "Upgrades Data loaded", .jsonLoadedToEngineLog = true};

  static UpgradesData* Instance() { return Find(); }

  /// The upgrade tables that purchases read, when they are not the running tuning asset's.
  std::shared_ptr<UpgradeSettings> settings;
  /// The tables in use: `settings`, else the running tuning asset's; null when there are none.
  const UpgradeSettings* Settings() const;

  /// The first record of that kind in the chosen side's lists, or null.
  WeaponUpgradeData* GetUpgradeData(WeaponType type, bool isLocal);
  ShieldUpgradeData* GetUpgradeData(ShieldType type, bool isLocal);
  BonusUpgradeData* GetUpgradeData(BonusType type, bool isLocal);

  /// One purchase step for the local player: a stat still short of its target in the tier being
  /// bought gets its share (or the tier completes), the statistics count it and the record is saved.
  /// `id` is the stat raised. False, with nothing changed or saved, when no stat can be raised (a
  /// finished item, a tier without values, an item without tiers): such a step must not be charged.
  bool Upgrade(WeaponType type, int& id);
  bool Upgrade(ShieldType type, int& id);
  bool Upgrade(BonusType type, int& id);
  /// Whether a purchase step of the item would raise some stat now: the upgrades screen asks before
  /// it takes the price.
  bool CanUpgrade(WeaponType type);
  bool CanUpgrade(ShieldType type);
  bool CanUpgrade(BonusType type);

  /// How many purchase steps of the tier a stat gets: the tier's levels shared among its stats, the
  /// largest totals first; at least 1. `wType` is not used.
  static int UpgradeK(WeaponType wType, WeaponUpgradeField field, const WeaponUpgradeTier& tierData);
  static int UpgradeK(ShieldType wType, ShieldUpgradeField field, const ShieldUpgradeTier& tierData);
  static int UpgradeK(BonusType wType, BonusUpgradeField field, const BonusUpgradeTier& tierData);

  /// Tier completion: every stat that tier number `tier` lists gets its cumulative total through it.
  static void SetEndTierValues(const WeaponUpgradeSetting& item, int tier, WeaponUpgradeData& data);
  static void SetEndTierValues(const ShieldUpgradeSetting& item, int tier, ShieldUpgradeData& data);
  static void SetEndTierValues(const BonusUpgradeSetting& item, int tier, BonusUpgradeData& data);

  /// Adds a zero record for every kind the side lacks, in the kinds' order, and saves.
  void CheckWeaponList(bool forBot);
  void CheckShieldList(bool forBot);
  void CheckBonusList(bool forBot);
  /// The achievement statistic of a completed tier (`tier` is the new `currentTier`).
  static void UpgradeStatistic(int tier);

  /// Completes the other side's lists and applies the bot upgrade set of the profile's bot level.
  void SetBotUpgrades();
  /// The online opponent's lists (from "SetUpgradeSettings"), completed so that every kind has a
  /// record; nothing is saved.
  void SetOtherMultiUpgrades(const UpgradesList& list);
  /// New empty lists for both sides, saved.
  void ClearData();
  /// Rebuilds the local stats from the tiers completed and redraws the levels bought in the tier
  /// being bought; saves.
  void RecountUpgrades();
  /// The other side's lists as indented JSON in "/upgradesDataBot.json" (for looking at bot sets).
  bool SaveBotJSON();

  /// An upgrade state in its text form: compact JSON for the online call, indented for files.
  static std::string ListToText(const UpgradesList& list, bool indented = false);
  /// An upgrade state read from its text form; unknown members are ignored and missing ones are 0.
  /// Nothing (and the reason) when the text is not an upgrade state.
  static std::optional<UpgradesList> ListFromText(const std::string& text, std::string* error = nullptr);

  /// The prices and shown values of an item from the local player's progress on it.
  template <class Setting>
  int GetCoinPrice(const Setting& item) {
    return item.GetCoinPrice(LocalRecordOf(item));
  }
  template <class Setting>
  int GetSoulsPrice(const Setting& item) {
    return item.GetSoulsPrice(LocalRecordOf(item));
  }
  template <class Setting>
  int ExtraPrice(const Setting& item, int i) {
    return item.ExtraPrice(i, LocalRecordOf(item));
  }
  template <class Setting>
  int ExtraSouls(const Setting& item, int i) {
    return item.ExtraSouls(i, LocalRecordOf(item));
  }
  template <class Setting, class Field>
  ShopUpgradeValue GetShopUpgradeValue(const Setting& item, Field field, int tier) {
    return item.GetShopUpgradeValue(field, tier, LocalRecordOf(item));
  }
  /// A copy of the local player's record of the item, or a zero record of its kind.
  template <class Setting>
  auto LocalRecordOf(const Setting& item) {
    using Record = std::remove_pointer_t<decltype(GetUpgradeData(item.type, true))>;
    if (const Record* record = GetUpgradeData(item.type, true)) return *record;
    Record fresh;
    fresh.type = item.type;
    return fresh;
  }

  /// The game's random source for the tier draws; seeded for repeatable draws.
  void SeedRandom(uint32_t seed) { random.seed(seed); }

 protected:
  SavedRecord& JsonForm() override { return localPlayerForm; }
  void AfterLoad(const LoadResult& result) override;

 private:
  template <class Field, class Record, class Setting>
  static std::vector<Field> EligibleFields(const Setting* item, const Record* record);
  template <class Kind, class Field, class Record, class Setting>
  bool UpgradeStep(Kind type, int& id, const Setting* item, Record* record);
  void CompleteLists(UpgradesList& list);
  UpgradesList& Side(bool isLocal) { return isLocal ? localPlayer : otherPlayer; }
  RecordRef<UpgradesList> localPlayerForm{localPlayer};
  std::mt19937 random{RandomSeed()};
};

}  // namespace Brawler::Upgrades
