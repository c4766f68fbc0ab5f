/*
 * Keeps the upgrade records of the local player and the opponent and turns bought steps into
 * stats. Each record counts completed tiers in currentTier and the steps bought inside the current
 * one in level. A purchase goes through Upgrade to UpgradeStep, which draws a stat that can still
 * rise, adds its share or closes the tier, reports the step and saves. Lookups return null for a
 * kind without a record, so the lists are completed after loading and when an opponent's list
 * arrives.
 */
#include "progression/UpgradesData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/LevelSettings.h"
#include "foundation/PathManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveManager.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "progression/AchievementStats.h"
#include "progression/ProgressionLinks.h"

namespace Brawler::Upgrades {

namespace {

// Returns a pointer into the vector, which is valid only until the list grows or is replaced. If a
// kind occurs twice, the first record is used.
template <class Record, class Kind>
Record* FirstOf(std::vector<Record>& list, Kind type) {
  for (auto& record : list)
    if (record.type == type) return &record;
  return nullptr;
}

// Appends a zero record for every kind the list lacks, in the kinds' order.
template <class Record, class Kind>
void Complete(std::vector<Record>& list) {
  // The loop needs kinds numbered from 0 without gaps. Existing records keep their places and
  // missing kinds go to the end, so a record's position does not tell its kind.
  for (size_t i = 0; i < EnumCount<Kind>(); ++i) {
    const auto kind = static_cast<Kind>(i);
    if (FirstOf(list, kind)) continue;
    Record fresh;
    fresh.type = kind;
    list.push_back(fresh);
  }
}

// Sets each stat the tier lists to its cumulative value instead of adding to it. Whatever the
// random draws gave during the tier, the record leaves it exactly on target.
template <class Setting, class Record>
void EndTier(const Setting& item, int tier, Record& data) {
  const auto* completed = item.Tier(tier);
  if (!completed) return;
  for (const auto& entry : completed->fields) data.SetValue(entry.field, item.GetCumulativeValue(entry.field, tier));
}

}  // namespace

// Settings assigned to this object win over those of the active level tuning. The result is null
// when neither exists, and upgrades are then refused.
const UpgradeSettings* UpgradesData::Settings() const {
  if (settings) return settings.get();
  const LevelSettings* tuning = LevelSettings::Active();
  return tuning ? tuning->upgradeSettings.get() : nullptr;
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

// The stats of the tier being bought that are still short of their targets; none for a finished
// item or a tier without values.
template <class Field, class Record, class Setting>
std::vector<Field> UpgradesData::EligibleFields(const Setting* item, const Record* record) {
  std::vector<Field> eligible;
  if (!item || !record) return eligible;
  const auto* tier = item->Tier(record->currentTier);
  if (!tier) return eligible;
  for (size_t i = 0; i < EnumCount<Field>(); ++i) {
    const auto field = static_cast<Field>(i);
    // A stat qualifies if the tier gives it a value and the record is still below its target.
    // CanUpgrade and UpgradeStep share this test, so they agree on whether a step is possible.
    if (tier->ValueNotNull(field) && record->CanUpgradeField(field, *item)) eligible.push_back(field);
  }
  return eligible;
}

// The draw takes only stats that can still be raised, each with the same chance: the same as drawing
// among all stats and drawing again until one fits, but it ends even when none fits.
template <class Kind, class Field, class Record, class Setting>
bool UpgradesData::UpgradeStep(Kind /*type*/, int& id, const Setting* item, Record* record) {
  // A refused step also leaves id at 0, which can be a real stat's number too, so callers must go
  // by the returned bool.
  id = 0;
  const std::vector<Field> eligible = EligibleFields<Field>(item, record);
  if (eligible.empty()) return false;
  // The tier cannot be null here, because EligibleFields returns an empty list without one.
  const auto* tier = item->Tier(record->currentTier);
  // Both bounds are inclusive, hence size - 1; the empty list has to be turned away first or this
  // would wrap around.
  std::uniform_int_distribution<size_t> draw(0, eligible.size() - 1);
  const Field field = eligible[draw(random)];

  id = static_cast<int>(field);
  record->level += 1;
  // With levelsToEndTier at 5, steps one to four each add a share to the drawn stat. The fifth
  // closes the tier, sets level back to 0 and moves currentTier up by one.
  if (record->level < tier->levelsToEndTier) {
    // A share is the tier's value for the stat divided by its share count: a value of 10 in 4
    // shares adds 2.5.
    record->AddValue(field, tier->GetFieldValue(field) / static_cast<float>(tier->ShareCount(field)));
  } else {
    // This must come before currentTier rises, because the targets are those of the tier just
    // finished.
    EndTier(*item, record->currentTier, *record);
    record->level = 0;
    record->currentTier += 1;
    // The raised currentTier equals the number of tiers completed, so finishing the first one
    // passes 1.
    UpgradeStatistic(record->currentTier);
  }
  ProgressionLinks::AddDailyStatistic(ProgressionDailyStat::upgrade, 1);
  SaveToDefaultPath();
  return true;
}

// Purchases go to the local player's record; the opponent's lists are never upgraded step by step.
// Missing tables or a missing record end in false with nothing saved.
bool UpgradesData::Upgrade(WeaponType type, int& id) {
  return UpgradeStep<WeaponType, WeaponUpgradeField>(type, id, Settings() ? Settings()->Find(type) : nullptr,
                                                     GetUpgradeData(type, true));
}
bool UpgradesData::Upgrade(ShieldType type, int& id) {
  return UpgradeStep<ShieldType, ShieldUpgradeField>(type, id, Settings() ? Settings()->Find(type) : nullptr,
                                                     GetUpgradeData(type, true));
}
bool UpgradesData::Upgrade(BonusType type, int& id) {
  return UpgradeStep<BonusType, BonusUpgradeField>(type, id, Settings() ? Settings()->Find(type) : nullptr,
                                                   GetUpgradeData(type, true));
}

bool UpgradesData::CanUpgrade(WeaponType type) {
  return !EligibleFields<WeaponUpgradeField>(Settings() ? Settings()->Find(type) : nullptr, GetUpgradeData(type, true))
              .empty();
}
bool UpgradesData::CanUpgrade(ShieldType type) {
  return !EligibleFields<ShieldUpgradeField>(Settings() ? Settings()->Find(type) : nullptr, GetUpgradeData(type, true))
              .empty();
}
bool UpgradesData::CanUpgrade(BonusType type) {
  return !EligibleFields<BonusUpgradeField>(Settings() ? Settings()->Find(type) : nullptr, GetUpgradeData(type, true))
              .empty();
}

int UpgradesData::UpgradeK(WeaponType, WeaponUpgradeField field, const WeaponUpgradeTier& tierData) {
  return tierData.ShareCount(field);
}
int UpgradesData::UpgradeK(ShieldType, ShieldUpgradeField field, const ShieldUpgradeTier& tierData) {
  return tierData.ShareCount(field);
}
int UpgradesData::UpgradeK(BonusType, BonusUpgradeField field, const BonusUpgradeTier& tierData) {
  return tierData.ShareCount(field);
}

void UpgradesData::SetEndTierValues(const WeaponUpgradeSetting& item, int tier, WeaponUpgradeData& data) {
  EndTier(item, tier, data);
}
void UpgradesData::SetEndTierValues(const ShieldUpgradeSetting& item, int tier, ShieldUpgradeData& data) {
  EndTier(item, tier, data);
}
void UpgradesData::SetEndTierValues(const BonusUpgradeSetting& item, int tier, BonusUpgradeData& data) {
  EndTier(item, tier, data);
}

void UpgradesData::CheckWeaponList(bool forBot) {
  // Side asks whether the list is the local player's, so forBot is inverted.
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

// Does not save, so that callers can complete all three lists and write the file once, or not at
// all.
void UpgradesData::CompleteLists(UpgradesList& list) {
  Complete<WeaponUpgradeData, WeaponType>(list.weaponUpgrades);
  Complete<ShieldUpgradeData, ShieldType>(list.shieldUpgrades);
  Complete<BonusUpgradeData, BonusType>(list.bonusUpgrades);
}

void UpgradesData::UpgradeStatistic(int tier) {
  AchievementStats* stats = AchievementStats::instance;
  if (!stats) return;
  const int upgrades = stats->GetStatistic(StatName::upgrade);
  // The first item to finish its first tier raises the statistic from 0 to 1, and other items
  // finishing theirs add nothing. After that, each item finishing its third tier adds one.
  if ((tier == 1 && upgrades <= 0) || (tier == 3 && upgrades >= 1)) {
    stats->IncrementLocalStat(StatName::upgrade, 1, true);
    stats->ShowNewAchievements();
  }
}

void UpgradesData::SetBotUpgrades() {
  // The three checks of the bot's lists, saved once: each check's own save wrote the file again.
  CompleteLists(otherPlayer);
  SaveToDefaultPath();
  const UpgradeSettings* tables = Settings();
  if (!tables) return;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  tables->SetBotSettings(otherPlayer, profile ? profile->botLevel : 0);
}

void UpgradesData::SetOtherMultiUpgrades(const UpgradesList& list) {
  // The received list replaces the old one completely and may lack kinds, so it is completed at
  // once. Nothing is saved here.
  otherPlayer = list;
  CompleteLists(otherPlayer);
}

// The lists become empty, not filled with zero records. Until they are completed again,
// GetUpgradeData returns null and Upgrade refuses.
void UpgradesData::ClearData() {
  localPlayer = UpgradesList{};
  otherPlayer = UpgradesList{};
  SaveToDefaultPath();
}

namespace {

template <class Record, class Step>
void Recount(std::vector<Record>& records, const UpgradeSettings& settings, Step step) {
  for (size_t i = 0; i < records.size(); ++i) {
    Record& record = records[i];
    // The progress is read out before ClearAll, as the replay below needs it. A record at tier 1
    // with level 2 gets the full values of tier 0 and then two fresh steps in tier 1.
    const int completed = record.currentTier;
    const int bought = record.level;
    const auto* item = settings.Find(record.type);
    record.ClearAll();
    // The values come from the present tables, which must hold each completed tier, up to three.
    if (item)
      for (int tier = 0; tier < std::min(completed, 3); ++tier)
        for (const auto& entry : item->Tier(tier)->fields) record.AddValue(entry.field, entry.value);
    // The tier has to be back in place before the steps run, because Upgrade reads it to choose
    // the stats and their shares. The steps draw again at random, so the current tier's shares may
    // fall on other stats than before.
    record.currentTier = completed;
    // A step may save and so walk the list; the record is found again by position.
    if (completed <= 2)
      for (int n = 0; n < bought; ++n) step(records[i].type);
  }
}

}  // namespace

// Rebuilds the player's stats from the present tables while keeping the progress bought. The steps
// go through Upgrade, which works on localPlayer, so only that side's lists can be passed to
// Recount.
void UpgradesData::RecountUpgrades() {
  if (const UpgradeSettings* tables = Settings()) {
    int id = 0;
    Recount(localPlayer.weaponUpgrades, *tables, [&](WeaponType t) { Upgrade(t, id); });
    Recount(localPlayer.bonusUpgrades, *tables, [&](BonusType t) { Upgrade(t, id); });
    Recount(localPlayer.shieldUpgrades, *tables, [&](ShieldType t) { Upgrade(t, id); });
  }
  SaveToDefaultPath();
  GameLog::Log("Recounted");
}

bool UpgradesData::SaveBotJSON() {
  engine::Log::Info("Saving bot upgrades data");
  RecordRef<UpgradesList> form{otherPlayer};
  return SaveManager::ForFile(PathManager::PersistentDataPath() + BotJsonFileName, std::make_shared<PlainText>())
      .Save(form);
}

std::string UpgradesData::ListToText(const UpgradesList& list, bool indented) {
  // An indent of 2 spreads the text over lines, while -1 keeps it on one.
  return engine::ToJson(list).dump(indented ? 2 : -1);
}

// Returns a list only if the text both parses and fits the record, so a half-filled one never gets
// out. Kinds absent from the text stay absent until CompleteLists adds them.
std::optional<UpgradesList> UpgradesData::ListFromText(const std::string& text, std::string* error) {
  const auto json = engine::ParseJson(text, error);
  if (json.is_discarded()) return std::nullopt;
  UpgradesList list;
  if (!PopulateReplacingLists(list, json, error)) return std::nullopt;
  return list;
}

// Apart from the unreadable case, loading ends with a save, so the file also holds the zero
// records just added.
void UpgradesData::AfterLoad(const LoadResult& result) {
  if (result.status == LoadStatus::Unreadable) {
    // The damaged file was set aside by the saver; the lists start from zero in memory and nothing is
    // written until the player buys again.
    engine::Log::Error(
        "The upgrades could not be read (" + result.error + "); they start from zero" +
        (result.setAsidePath.empty() ? std::string() : ", the damaged file is kept as " + result.setAsidePath));
    CompleteLists(localPlayer);
    return;
  }
  // The three checks of the player's lists, saved once.
  CompleteLists(localPlayer);
  SaveToDefaultPath();
}

}  // namespace Brawler::Upgrades
