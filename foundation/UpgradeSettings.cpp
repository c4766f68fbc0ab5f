/*
 * Answers questions about weapon, shield and bonus upgrades from tables read out of a JSON asset:
 * tiers, base values, shown values, icons and limits. LoadAsset parses the tables, gives shields
 * and bonuses one common BoostData for their base values, then logs what CheckData finds. The
 * three families have the same shape, so most public overloads hand their own table to one small
 * template helper, and items and icons alike are found by taking the first entry whose type
 * matches. A shown value joins a base value from GetStartValue with the gain held in a player's
 * progress record. SetBotSettings and Bound are the two calls that write to a caller's
 * UpgradesList.
 */
#include "foundation/UpgradeSettings.h"

#include <cmath>

#include "foundation/GameLog.h"
#include "foundation/LocalizationLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler::Upgrades {

namespace {

constexpr const char* NoBaseValue = "No properties for upgrade found. Return 0";

// Returns a float so that it can stand as the fallback branch of the conditional expressions in
// GetStartValue. A caller sees the same 0 as for a real zero; the log line is the only difference.
float NoProperties() {
  GameLog::LogError(NoBaseValue);
  return 0;
}

// List order decides between duplicates. The pointer leads into the vector itself, so it holds
// only until that vector is changed or destroyed.
template <class Setting, class Kind>
const Setting* FirstOf(const std::vector<Setting>& list, Kind type) {
  for (const auto& entry : list)
    if (entry.type == type) return &entry;
  return nullptr;
}

// Returns a copy. An unknown item and a tier number outside 0 to 2 both end as a default tier with
// no levels and no stats, so the caller needs no null test. The decltype names the family's tier
// type without another template parameter.
template <class Setting, class Kind>
auto TierOf(const std::vector<Setting>& list, Kind type, int currentTier) -> decltype(Setting{}.tier1) {
  const Setting* entry = FirstOf(list, type);
  const auto* tier = entry ? entry->Tier(currentTier) : nullptr;
  return tier ? *tier : decltype(Setting{}.tier1){};
}

template <class Setting, class Kind, class Field>
float TierEndOf(const std::vector<Setting>& list, Kind type, Field field, int tier) {
  const Setting* entry = FirstOf(list, type);
  return entry ? entry->GetTierEndValue(field, tier) : 0;
}

template <class Image, class Field>
const Image* ImageOf(const std::vector<Image>& list, Field type) {
  for (const auto& entry : list)
    if (entry.type == type) return &entry;
  return nullptr;
}

template <class Image, class Field>
std::string ImagePath(const std::vector<Image>& list, Field type) {
  const Image* entry = ImageOf(list, type);
  return entry ? entry->image : std::string();
}

template <class Image, class Field>
std::string ImageDesc(const std::vector<Image>& list, Field type) {
  const Image* entry = ImageOf(list, type);
  return entry ? entry->GetDesc() : std::string();
}

// Overwrites whole records, level and tier included. A type found only in the source is not added,
// a type found only in the target stays as it was, and if the source repeats a type its last
// record wins.
template <class Record>
void ReplaceByType(std::vector<Record>& target, const std::vector<Record>& source) {
  for (const Record& entry : source)
    for (Record& record : target)
      if (record.type == entry.type) record = entry;
}

// The rules the purchase steps and the screen rely on, for one family.
template <class Setting, class Image>
void CheckFamily(const char* family, const std::vector<Setting>& items, const std::vector<Image>& images,
                 std::vector<std::string>& problems) {
  for (const Setting& item : items) {
    const std::string name = std::string(family) + " " + EnumName(item.type);
    for (int t = 0; t < 3; ++t) {
      // Not null here, because t runs over exactly the three tier numbers that Tier knows.
      const auto* tier = item.Tier(t);
      const std::string where = name + " tier " + std::to_string(t + 1);
      if (!tier->fields.empty() && tier->levelsToEndTier < 1)
        problems.push_back(where + " lists stats but has no level");
      if (tier->fields.size() > 4) problems.push_back(where + " lists more stats than the screen shows");
      for (size_t i = 0; i < tier->fields.size(); ++i) {
        const auto& entry = tier->fields[i];
        const std::string stat = where + " stat " + EnumName(entry.field);
        // GetFieldValue reads only the first entry of a stat, while ShareCount counts every entry
        // when it splits the levels, so a repeat would take levels without adding its value.
        for (size_t j = 0; j < i; ++j)
          if (tier->fields[j].field == entry.field) problems.push_back(stat + " is listed twice");
        // ShopValue divides by this total to get the progress. Testing for a finite number here
        // also keeps NaN and infinity out of the size test below.
        if (!std::isfinite(entry.value) || entry.value == 0) {
          problems.push_back(stat + " has no value");
        } else {
          // ShareCount is at least 1, so the division is defined. With 10 levels and 4 stats, the
          // two largest totals get 3 shares and the others 2; a total of 0.0015 over 3 shares is
          // 0.0005 a step and is reported. CanUpgradeField treats differences up to 0.0001 as
          // target reached, so steps must stay clearly above that.
          const int shares = tier->ShareCount(entry.field);
          if (std::abs(entry.value) / static_cast<float>(shares) <= 0.001f)
            problems.push_back(stat + " is too small for its shares");
        }
        if (!ImageOf(images, entry.field)) problems.push_back(stat + " has no icon entry");
      }
    }
  }
}

}  // namespace

std::string UpgradeMenuInfo::GetShopName() const { return LocalizationLoader::GetString(locShopName); }

template <class Field>
std::string FieldImage<Field>::GetDesc() const {
  return LocalizationLoader::GetString(locDesc);
}
// GetDesc is defined in this source file, so other files can link to it only for the kinds
// instantiated here. A new stat kind needs its own line.
template struct FieldImage<WeaponUpgradeField>;
template struct FieldImage<ShieldUpgradeField>;
template struct FieldImage<BonusUpgradeField>;

// --- base values ---

float WeaponUpgradeSetting::GetStartValue(WeaponUpgradeField field) const {
  const auto& p = properties;
  switch (field) {
    case WeaponUpgradeField::damage:
      return p.bulletImpactAsset ? p.bulletImpactAsset->damage : NoProperties();
    case WeaponUpgradeField::rate:
      return p.gunAsset ? p.gunAsset->fireRate : NoProperties();
    case WeaponUpgradeField::distance:
      return p.gunAsset ? p.gunAsset->bulletSpeed : NoProperties();
    case WeaponUpgradeField::spread:
      // The asset stores half the angle and the stat is the full one: a half angle of 5 gives 10.
      return p.gunAsset ? p.gunAsset->halfSpreadAngle * 2 : NoProperties();
    case WeaponUpgradeField::extraShot:
      return p.gunAsset ? static_cast<float>(p.gunAsset->shotsToCooldown) : NoProperties();
    case WeaponUpgradeField::bulletLifeTime:
      // A bullet with both assets takes its life time from bulletDestroy; the explosion time
      // counts only without it.
      if (p.bulletDestroy) return p.bulletDestroy->lifeTime;
      return p.explosion ? p.explosion->timeToExplosion : NoProperties();
    case WeaponUpgradeField::cooldown:
      return p.gunAsset ? p.gunAsset->cooldownTime : NoProperties();
    case WeaponUpgradeField::extraBurst:
      return p.gunAsset ? static_cast<float>(p.gunAsset->burstAmount) : NoProperties();
    case WeaponUpgradeField::crabSpeed:
      return p.crab ? p.crab->horSpeed : NoProperties();
  }
  return NoProperties();
}

float ShieldUpgradeSetting::GetStartValue(ShieldUpgradeField field) const {
  // LoadAsset fills bdata for every entry, but the empty setting that GetUpgradeSettings returns
  // for an unknown item has none.
  if (!bdata) return NoProperties();
  const BoostData& b = *bdata;
  switch (field) {
    case ShieldUpgradeField::hp:
      switch (type) {
        case ShieldType::basic:
          return b.BasicShield.hp;
        case ShieldType::shock:
          return b.LightningShield.hp;
        case ShieldType::thorns:
          return b.SpinesShield.hp;
        case ShieldType::mirror:
          return b.MirrorShield.hp;
      }
      // Leaves the outer switch. A stat that this shield type does not have ends the same way, at
      // the logged 0 at the bottom.
      break;
    case ShieldUpgradeField::resistance:
      switch (type) {
        case ShieldType::basic:
          return b.BasicShield.absorb;
        case ShieldType::shock:
          return b.LightningShield.absorb;
        case ShieldType::thorns:
          return b.SpinesShield.absorb;
        case ShieldType::mirror:
          return b.MirrorShield.absorb;
      }
      break;
    case ShieldUpgradeField::damage:
      if (type == ShieldType::shock) return b.LightningShield.damage;
      if (type == ShieldType::thorns) return b.SpinesShield.damage;
      break;
    case ShieldUpgradeField::distance:
      if (type == ShieldType::thorns) return b.SpinesShield.distance;
      break;
    case ShieldUpgradeField::reflect:
      if (type == ShieldType::mirror) return b.MirrorShield.reflection;
      break;
  }
  return NoProperties();
}

// Each stat is tied to one bonus type, so both must match; any other pair logs an error and gives
// 0.
float BonusUpgradeSetting::GetStartValue(BonusUpgradeField field) const {
  if (!bdata) return NoProperties();
  const BoostData& b = *bdata;
  if (field == BonusUpgradeField::time && type == BonusType::jetPack) return b.jetWorkTime;
  if (field == BonusUpgradeField::time && type == BonusType::antiGrav) return b.antigravityWorkTime;
  if (field == BonusUpgradeField::hp && type == BonusType::firstAid) return b.firstAidHp;
  if (field == BonusUpgradeField::bulletHp && type == BonusType::amoeba) return b.amebaHp;
  return NoProperties();
}

// --- shown values ---

ShopUpgradeValue WeaponUpgradeSetting::GetShopUpgradeValue(WeaponUpgradeField field, int tier,
                                                           const WeaponUpgradeData& record) const {
  // Example for rate in tier 0: base 0.5, tier total -0.1 and a recorded gain of -0.1 give 0.4
  // shown and progress 1; the 0.4 then becomes 1 / 0.4 = 2.5 shots per second. Progress is not
  // converted.
  ShopUpgradeValue result = ShopValue(field, tier, GetStartValue(field), record.GetValue(field));
  // The interval between shots is shown as shots per second, one decimal (halves to even).
  if (field == WeaponUpgradeField::rate) result.shown = std::nearbyint((1 / result.shown) * 10) / 10;
  return result;
}

ShopUpgradeValue ShieldUpgradeSetting::GetShopUpgradeValue(ShieldUpgradeField field, int tier,
                                                           const ShieldUpgradeData& record) const {
  return ShopValue(field, tier, GetStartValue(field), record.GetValue(field));
}

ShopUpgradeValue BonusUpgradeSetting::GetShopUpgradeValue(BonusUpgradeField field, int tier,
                                                          const BonusUpgradeData& record) const {
  return ShopValue(field, tier, GetStartValue(field), record.GetValue(field));
}

// --- lookups ---

const WeaponUpgradeSetting* UpgradeSettings::Find(WeaponType type) const { return FirstOf(weaponUpgrades, type); }
const ShieldUpgradeSetting* UpgradeSettings::Find(ShieldType type) const { return FirstOf(shieldUpgrades, type); }
const BonusUpgradeSetting* UpgradeSettings::Find(BonusType type) const { return FirstOf(bonusUpgrades, type); }

WeaponUpgradeSetting UpgradeSettings::GetUpgradeSettings(WeaponType type) const {
  const auto* entry = Find(type);
  return entry ? *entry : WeaponUpgradeSetting{};
}
// The tiers and menu entry are copied, but the copy's bdata still points to the same BoostData as
// the table's entry.
ShieldUpgradeSetting UpgradeSettings::GetUpgradeSettings(ShieldType type) const {
  const auto* entry = Find(type);
  return entry ? *entry : ShieldUpgradeSetting{};
}
BonusUpgradeSetting UpgradeSettings::GetUpgradeSettings(BonusType type) const {
  const auto* entry = Find(type);
  return entry ? *entry : BonusUpgradeSetting{};
}

WeaponUpgradeTier UpgradeSettings::GetTierData(WeaponType type, int currentTier) const {
  return TierOf(weaponUpgrades, type, currentTier);
}
ShieldUpgradeTier UpgradeSettings::GetTierData(ShieldType type, int currentTier) const {
  return TierOf(shieldUpgrades, type, currentTier);
}
BonusUpgradeTier UpgradeSettings::GetTierData(BonusType type, int currentTier) const {
  return TierOf(bonusUpgrades, type, currentTier);
}

// Gives one tier's own gain: with totals 10 and 5, tier 1 returns 5, not 15. CanUpgradeField adds
// the tiers up itself.
float UpgradeSettings::GetTierEndValue(WeaponType type, WeaponUpgradeField field, int tier) const {
  return TierEndOf(weaponUpgrades, type, field, tier);
}
float UpgradeSettings::GetTierEndValue(ShieldType type, ShieldUpgradeField field, int tier) const {
  return TierEndOf(shieldUpgrades, type, field, tier);
}
float UpgradeSettings::GetTierEndValue(BonusType type, BonusUpgradeField field, int tier) const {
  return TierEndOf(bonusUpgrades, type, field, tier);
}

std::string UpgradeSettings::GetTypeImage(WeaponUpgradeField type) const { return ImagePath(weaponFieldImages, type); }
std::string UpgradeSettings::GetTypeImage(ShieldUpgradeField type) const { return ImagePath(shieldFieldImages, type); }
std::string UpgradeSettings::GetTypeImage(BonusUpgradeField type) const { return ImagePath(bonusFieldImages, type); }
std::string UpgradeSettings::GetTypeDesc(WeaponUpgradeField type) const { return ImageDesc(weaponFieldImages, type); }
std::string UpgradeSettings::GetTypeDesc(ShieldUpgradeField type) const { return ImageDesc(shieldFieldImages, type); }
std::string UpgradeSettings::GetTypeDesc(BonusUpgradeField type) const { return ImageDesc(bonusFieldImages, type); }

void UpgradeSettings::SetBotSettings(UpgradesList& otherPlayer, int botLevel) const {
  for (const BotUpgradeTemplate& entry : botUpgrades) {
    if (entry.level != botLevel) continue;
    // The first entry for the level decides, even when it holds no set; the lists then stay
    // unchanged.
    if (!entry.settings) return;
    ReplaceByType(otherPlayer.weaponUpgrades, entry.settings->weaponUpgrades);
    ReplaceByType(otherPlayer.shieldUpgrades, entry.settings->shieldUpgrades);
    ReplaceByType(otherPlayer.bonusUpgrades, entry.settings->bonusUpgrades);
    return;
  }
}

namespace {
template <class Setting, class Record>
void BoundFamily(const std::vector<Setting>& settings, std::vector<Record>& records) {
  for (Record& record : records) {
    // Bound clamps to the cumulative totals, not the single ones. Tier totals 10, -4 and 3 add up
    // to 10, 6 and 9, so the range is 0 to 10: a claimed 12 becomes 10 and -1 becomes 0. ClearAll
    // keeps the record and its type and resets the rest.
    if (const Setting* item = FirstOf(settings, record.type))
      item->Bound(record);
    else
      record.ClearAll();
  }
}
}  // namespace

void UpgradeSettings::Bound(UpgradesList& list) const {
  BoundFamily(weaponUpgrades, list.weaponUpgrades);
  BoundFamily(shieldUpgrades, list.shieldUpgrades);
  BoundFamily(bonusUpgrades, list.bonusUpgrades);
}

std::vector<std::string> UpgradeSettings::CheckData() const {
  std::vector<std::string> problems;
  CheckFamily("weapon", weaponUpgrades, weaponFieldImages, problems);
  CheckFamily("shield", shieldUpgrades, shieldFieldImages, problems);
  CheckFamily("bonus", bonusUpgrades, bonusFieldImages, problems);
  return problems;
}

namespace {

template <class T>
bool ReadAsset(const std::string& relativePath, T& into) {
  const auto text = engine::Assets::ReadText(relativePath);
  if (!text) {
    engine::Log::Error("The asset " + relativePath + " is missing");
    return false;
  }
  // The false turns off exceptions, so bad JSON comes back as a discarded value. The || then skips
  // the populate call, and the preset error text is what gets logged.
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  std::string error = "it is not valid JSON";
  if (json.is_discarded() || !engine::TryPopulateFromJson(into, json, &error)) {
    engine::Log::Error("The asset " + relativePath + " could not be read: " + error);
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<UpgradeSettings> UpgradeSettings::LoadAsset(const std::string& relativePath) {
  auto settings = std::make_shared<UpgradeSettings>();
  // The object passed to ReadAsset is dropped on failure, so a partly filled table cannot get out.
  // The result is never null.
  if (!ReadAsset(relativePath, *settings)) return std::make_shared<UpgradeSettings>();
  std::shared_ptr<BoostData> boosts = BoostData::LoadAsset();
  // Loaded once and shared by both families; an entry that brought its own bdata from the asset
  // keeps it.
  for (auto& item : settings->shieldUpgrades)
    if (!item.bdata) item.bdata = boosts;
  for (auto& item : settings->bonusUpgrades)
    if (!item.bdata) item.bdata = boosts;
  // Problems are only logged; the tables are returned and used as they are.
  for (const std::string& problem : settings->CheckData()) engine::Log::Error(relativePath + ": " + problem);
  return settings;
}

}  // namespace Brawler::Upgrades

namespace Brawler {

std::shared_ptr<BoostData> BoostData::LoadAsset(const std::string& relativePath) {
  auto data = std::make_shared<BoostData>();
  // A failed read gives the default values of BoostData instead of null, so base values are then
  // read from those defaults without the missing-properties error.
  if (!Upgrades::ReadAsset(relativePath, *data)) return std::make_shared<BoostData>();
  return data;
}

}  // namespace Brawler
