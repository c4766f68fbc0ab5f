#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/BoostData.h"
#include "foundation/LocalizationString.h"
#include "foundation/UpgradeField.h"
#include "foundation/UpgradesList.h"
#include "foundation/WeaponStartProperties.h"

namespace Brawler::Upgrades {

/// The total change of one stat over one tier.
template <class Field>
struct UpgradeFieldData {
  Field field{};
  float value = 0;

  template <class V>
  void Fields(V& v) {
    v("field", field);
    v("value", value);
  }
};
using WeaponUpgradeFieldData = UpgradeFieldData<WeaponUpgradeField>;
using ShieldUpgradeFieldData = UpgradeFieldData<ShieldUpgradeField>;
using BonusUpgradeFieldData = UpgradeFieldData<BonusUpgradeField>;

/// One tier of an item: how many purchases complete it and what each listed stat gains over it.
template <class Field>
struct UpgradeTier {
  int levelsToEndTier = 0;
  std::vector<UpgradeFieldData<Field>> fields;

  /// The value of the first entry for `field`; 0 when the tier does not list it.
  float GetFieldValue(Field field) const {
    for (const auto& entry : fields)
      if (entry.field == field) return entry.value;
    return 0;
  }
  bool ValueNotNull(Field field) const { return GetFieldValue(field) != 0; }
  /// Every entry is 0 (also when there is none).
  bool AllValuesNull() const {
    for (const auto& entry : fields)
      if (entry.value != 0) return false;
    return true;
  }

  /// How many purchase steps of the tier a stat gets: the levels shared among the listed stats, one
  /// more for the largest totals (equal totals in list order), at least 1.
  int ShareCount(Field field) const {
    const int n = static_cast<int>(fields.size());
    const int q = n > 0 ? levelsToEndTier / n : 0;
    const int rem = n > 0 ? levelsToEndTier % n : levelsToEndTier;
    std::vector<UpgradeFieldData<Field>> ordered = fields;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return std::abs(a.value) > std::abs(b.value); });
    int position = n;
    for (int i = 0; i < n; ++i)
      if (ordered[static_cast<size_t>(i)].field == field) {
        position = i;
        break;
      }
    if (position < rem) return q + 1;
    return q > 1 ? q : 1;
  }

  template <class V>
  void Fields(V& v) {
    v("levelsToEndTier", levelsToEndTier);
    v("fields", fields);
  }
};
using WeaponUpgradeTier = UpgradeTier<WeaponUpgradeField>;
using ShieldUpgradeTier = UpgradeTier<ShieldUpgradeField>;
using BonusUpgradeTier = UpgradeTier<BonusUpgradeField>;

/// How an item shows in the upgrades screen, and its base prices.
struct UpgradeMenuInfo {
  int coinPrice = 0;
  int soulsPrice = 0;
  std::string shopName;  // a designer's label, never shown
  LocalizationString locShopName{};
  std::string icon;  // sprite asset path
  bool disabled = false;

  std::string GetShopName() const;

  template <class V>
  void Fields(V& v) {
    v("coinPrice", coinPrice);
    v("soulsPrice", soulsPrice);
    v("shopName", shopName);
    v("locShopName", locShopName);
    v("icon", icon);
    v("disabled", disabled);
  }
};

/// The shown value of a stat in the upgrades screen and the part of the tier gained so far (0 to 1).
struct ShopUpgradeValue {
  float shown = 0;
  float progress = 0;
};

/// What the three item families share: the tiers, the menu entry and the prices of the next level.
/// `Record` is the family's progress record.
template <class Kind, class Field, class Record>
struct UpgradeItemSetting {
  int index = 0;  // written by the upgrades screen
  Kind type{};
  UpgradeTier<Field> tier1, tier2, tier3;
  UpgradeMenuInfo info;

  /// The tier with that number (0 to 2), or null.
  const UpgradeTier<Field>* Tier(int tier) const {
    switch (tier) {
      case 0:
        return &tier1;
      case 1:
        return &tier2;
      case 2:
        return &tier3;
      default:
        return nullptr;
    }
  }
  /// The tier's own total for `field` (not a cumulative one); 0 outside tiers 0 to 2.
  float GetTierEndValue(Field field, int tier) const {
    const auto* t = Tier(tier);
    return t ? t->GetFieldValue(field) : 0;
  }
  float GetTier1UpgradeValue(Field field) const { return tier1.GetFieldValue(field); }
  float GetTier2UpgradeValue(Field field) const { return GetTier1UpgradeValue(field) + tier2.GetFieldValue(field); }
  float GetTier3UpgradeValue(Field field) const { return GetTier2UpgradeValue(field) + tier3.GetFieldValue(field); }
  /// The cumulative total of `field` through tier number `tier` (0 to 2).
  float GetCumulativeValue(Field field, int tier) const {
    if (tier <= 0) return GetTier1UpgradeValue(field);
    if (tier == 1) return GetTier2UpgradeValue(field);
    return GetTier3UpgradeValue(field);
  }

  /// Brings a record within what buying the item can reach: each stat between 0 and the farthest of
  /// its cumulative totals on either side, the tiers completed 0 to 3 and the level within the tier.
  void Bound(Record& record) const {
    for (size_t i = 0; i < EnumCount<Field>(); ++i) {
      const auto field = static_cast<Field>(i);
      float low = 0, high = 0;
      for (int tier = 0; tier < 3; ++tier) {
        low = std::min(low, GetCumulativeValue(field, tier));
        high = std::max(high, GetCumulativeValue(field, tier));
      }
      record.SetValue(field, std::clamp(record.GetValue(field), low, high));
    }
    record.currentTier = std::clamp(record.currentTier, 0, 3);
    const auto* tier = Tier(record.currentTier);
    record.level = std::clamp(record.level, 0, tier ? std::max(tier->levelsToEndTier, 0) : 0);
  }

  /// What a finished item costs: more than anyone holds.
  static constexpr int FinishedPrice = INT32_MAX;
  static bool IsFinished(const Record& record) { return record.currentTier < 0 || record.currentTier > 2; }

  /// i for every level bought so far across tiers; FinishedPrice (not multiplied) for a finished item.
  /// Large values saturate at FinishedPrice instead of overflowing.
  int ExtraPrice(int i, const Record& record) const {
    if (IsFinished(record)) return FinishedPrice;
    int64_t levels = record.level;
    if (record.currentTier >= 1) levels += tier1.levelsToEndTier;
    if (record.currentTier >= 2) levels += tier2.levelsToEndTier;
    return Saturate(static_cast<int64_t>(i) * levels);
  }
  /// The base coin price plus 100 per level bought; FinishedPrice for a finished item, which no one
  /// can pay.
  int GetCoinPrice(const Record& record) const {
    if (IsFinished(record)) return FinishedPrice;
    return Saturate(static_cast<int64_t>(info.coinPrice) + ExtraPrice(100, record));
  }
  /// i per level bought in tier 1; from tier 2 on i times the length of tier 1.
  int ExtraSouls(int i, const Record& record) const {
    const int64_t levels = record.currentTier == 0 ? record.level : tier1.levelsToEndTier;
    return Saturate(static_cast<int64_t>(i) * levels);
  }
  int GetSoulsPrice(const Record& record) const {
    return Saturate(static_cast<int64_t>(info.soulsPrice) + ExtraSouls(5, record));
  }

  /// The stat at the start of the tier being bought (or at its end once reached), plus the base value
  /// `start`; and the part of the tier gained. `tier` is the record's `currentTier`, 2 for a finished item.
  ShopUpgradeValue ShopValue(Field field, int tier, float start, float value) const {
    const float t1 = tier1.GetFieldValue(field), t2 = tier2.GetFieldValue(field), t3 = tier3.GetFieldValue(field);
    constexpr float tolerance = 0.00001f;
    ShopUpgradeValue result;
    if (tier == 0) {
      result.shown = std::abs(value - t1) < tolerance ? start + t1 : start;
      result.progress = value / t1;
    } else if (tier == 1) {
      result.shown = std::abs(value - (t1 + t2)) < tolerance ? start + t1 + t2 : start + t1;
      result.progress = (value - t1) / t2;
    } else {
      result.shown = std::abs(value - (t1 + t2 + t3)) < tolerance ? start + t1 + t2 + t3 : start + t1 + t2;
      result.progress = (value - t1 - t2) / t3;
    }
    return result;
  }

 protected:
  static int Saturate(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
  }
  template <class V, class Extra>
  void ItemFields(V& v, const char* extraName, Extra& extra) {
    v("index", index);
    v("type", type);
    v(extraName, extra);
    v("tier1", tier1);
    v("tier2", tier2);
    v("tier3", tier3);
    v("info", info);
  }
};

/// One weapon's upgrades.
struct WeaponUpgradeSetting : UpgradeItemSetting<WeaponType, WeaponUpgradeField, WeaponUpgradeData> {
  WeaponStartProperties properties;

  /// The stat's base value, read from the weapon's assets; 0 (and an error line) where the asset a
  /// stat reads is missing.
  float GetStartValue(WeaponUpgradeField field) const;

  ShopUpgradeValue GetShopUpgradeValue(WeaponUpgradeField field, int tier, const WeaponUpgradeData& record) const;

  template <class V>
  void Fields(V& v) {
    ItemFields(v, "properties", properties);
  }
};

/// One shield's upgrades; its base values are the shield blocks of the pick-up tuning.
struct ShieldUpgradeSetting : UpgradeItemSetting<ShieldType, ShieldUpgradeField, ShieldUpgradeData> {
  std::shared_ptr<BoostData> bdata;

  float GetStartValue(ShieldUpgradeField field) const;

  ShopUpgradeValue GetShopUpgradeValue(ShieldUpgradeField field, int tier, const ShieldUpgradeData& record) const;

  template <class V>
  void Fields(V& v) {
    ItemFields(v, "bdata", bdata);
  }
};

/// One bonus's upgrades; its base values are those of the pick-up tuning.
struct BonusUpgradeSetting : UpgradeItemSetting<BonusType, BonusUpgradeField, BonusUpgradeData> {
  std::shared_ptr<BoostData> bdata;

  float GetStartValue(BonusUpgradeField field) const;

  ShopUpgradeValue GetShopUpgradeValue(BonusUpgradeField field, int tier, const BonusUpgradeData& record) const;

  template <class V>
  void Fields(V& v) {
    ItemFields(v, "bdata", bdata);
  }
};

/// A complete upgrade state that bots of one bot level use.
struct BotUpgradeTemplate {
  int level = 0;
  std::optional<UpgradesList> settings;

  template <class V>
  void Fields(V& v) {
    v("level", level);
    v("settings", settings);
  }
};

/// The icon and description of one stat in the upgrades screen.
template <class Field>
struct FieldImage {
  Field type{};
  std::string image;  // sprite asset path
  std::string desc;   // a designer's label, never shown
  LocalizationString locDesc{};

  std::string GetDesc() const;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("image", image);
    v("desc", desc);
    v("locDesc", locDesc);
  }
};
using WeaponFieldImage = FieldImage<WeaponUpgradeField>;
using ShieldFieldImage = FieldImage<ShieldUpgradeField>;
using BonusFieldImage = FieldImage<BonusUpgradeField>;

/// The upgrade tables ("Settings/UpgradeSettings.json"): every item's tiers, prices and menu entry, the
/// stats' icons and the bot upgrade sets. Read only while the game runs, but for the screen's `index`.
struct UpgradeSettings {
  static constexpr const char* AssetPath = "Settings/UpgradeSettings.json";

  std::vector<WeaponUpgradeSetting> weaponUpgrades;
  std::vector<BonusUpgradeSetting> bonusUpgrades;
  std::vector<ShieldUpgradeSetting> shieldUpgrades;
  std::vector<BotUpgradeTemplate> botUpgrades;
  std::vector<WeaponFieldImage> weaponFieldImages;
  std::vector<BonusFieldImage> bonusFieldImages;
  std::vector<ShieldFieldImage> shieldFieldImages;

  /// A copy of the item's first entry; an all-zero setting when there is none.
  WeaponUpgradeSetting GetUpgradeSettings(WeaponType type) const;
  ShieldUpgradeSetting GetUpgradeSettings(ShieldType type) const;
  BonusUpgradeSetting GetUpgradeSettings(BonusType type) const;
  /// The item's first entry, or null.
  const WeaponUpgradeSetting* Find(WeaponType type) const;
  const ShieldUpgradeSetting* Find(ShieldType type) const;
  const BonusUpgradeSetting* Find(BonusType type) const;

  /// The tier being bought with `currentTier` tiers completed; an empty tier past the last one or
  /// for an item without an entry.
  WeaponUpgradeTier GetTierData(WeaponType type, int currentTier) const;
  ShieldUpgradeTier GetTierData(ShieldType type, int currentTier) const;
  BonusUpgradeTier GetTierData(BonusType type, int currentTier) const;

  /// What tier number `tier` (0 to 2) of the item lists for the stat; 0 otherwise.
  float GetTierEndValue(WeaponType type, WeaponUpgradeField field, int tier) const;
  float GetTierEndValue(ShieldType type, ShieldUpgradeField field, int tier) const;
  float GetTierEndValue(BonusType type, BonusUpgradeField field, int tier) const;

  /// The stat's icon and its localized description; empty for a stat without an entry.
  std::string GetTypeImage(WeaponUpgradeField type) const;
  std::string GetTypeImage(ShieldUpgradeField type) const;
  std::string GetTypeImage(BonusUpgradeField type) const;
  std::string GetTypeDesc(WeaponUpgradeField type) const;
  std::string GetTypeDesc(ShieldUpgradeField type) const;
  std::string GetTypeDesc(BonusUpgradeField type) const;

  /// Copies the bot upgrade set of `botLevel` (the profile's bot level) into the other side's lists:
  /// each record of the set replaces the records of its kind (copies; saves nothing).
  void SetBotSettings(UpgradesList& otherPlayer, int botLevel) const;
  /// Brings every record of `list` within what the tables let a player buy (an item without an entry
  /// can gain nothing): the other player's claimed upgrades are held to this.
  void Bound(UpgradesList& list) const;

  /// Where the data breaks a rule the purchase steps rely on (a stat listed twice or with 0, a tier
  /// shorter than one level while it lists stats, a stat without an icon entry...); one line each.
  std::vector<std::string> CheckData() const;

  /// The designer values from the asset, the shields and bonuses sharing the pick-up tuning; empty
  /// tables (and a log line) when it is missing or broken. Problems found by CheckData are logged.
  static std::shared_ptr<UpgradeSettings> LoadAsset(const std::string& relativePath = AssetPath);

  template <class V>
  void Fields(V& v) {
    v("weaponUpgrades", weaponUpgrades);
    v("bonusUpgrades", bonusUpgrades);
    v("shieldUpgrades", shieldUpgrades);
    v("botUpgrades", botUpgrades);
    v("weaponFieldImages", weaponFieldImages);
    v("bonusFieldImages", bonusFieldImages);
    v("shieldFieldImages", shieldFieldImages);
  }
};

}  // namespace Brawler::Upgrades
