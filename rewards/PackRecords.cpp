/*
 * Keeps pack state in the PlayerGlobalSettings singleton and adds granted heroes to the SaveFile
 * singleton. Either singleton may be absent: queries then fall back to a default and writes are
 * skipped. SavePackTime sets a pack's start and its shown flag together, and that flag decides
 * both whether a later show may set the start again and whether MendClockSetBack has a start to
 * correct. The pack contents come separately, from a JSON asset read as a whole or replaced by
 * defaults.
 */
#include "rewards/PackRecords.h"

#include <algorithm>

#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/TimeSpan.h"

namespace Brawler::Offers {

bool PackIsShowed::IsShowed(PackType type) const {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p) return false;
  return type == PackType::Starter ? p->isStarterShowed : p->isMasterShowed;
}

bool PackIsShowed::Purchased(PackType type) const {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p) return false;
  return type == PackType::Starter ? p->isStarterPurchased : p->isMasterPurchased;
}

engine::DateTime PackGetTime::GetPackStarterTime(PackType type) const {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (p && type == PackType::Starter) return p->StarterPackStart;
  if (p && type == PackType::Master) return p->MasterPackStart;
  return engine::DateTime::Now();
}

void PackSaveAsset::SavePackTime(PackType type, engine::DateTime now) {
  // The first show wins; without this test each later show would restart the pack's lifetime.
  if (IsShowed(type)) return;
  if (type == PackType::Starter)
    SaveStarter(now);
  else if (type == PackType::Master)
    SaveMaster(now);
}

void PackSaveAsset::SaveStarter(engine::DateTime now) {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p) return;
  p->StarterPackStart = now;
  // Start and flag go into the same save, so a profile that says "shown" also holds the matching
  // start.
  p->isStarterShowed = true;
  p->SaveToDefaultPath();
}

void PackSaveAsset::SaveMaster(engine::DateTime now) {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p) return;
  p->MasterPackStart = now;
  p->isMasterShowed = true;
  p->SaveToDefaultPath();
}

bool PackSaveAsset::IsHaveTime(PackType type, float timeWorking, engine::DateTime now) const {
  // In hours of the tick difference, so that no stored start or lifetime leaves the calendar.
  const double elapsedHours =
      static_cast<double>(now.Ticks() - GetPackStarterTime(type).Ticks()) / engine::TimeSpan::TicksPerHour;
  // The end is inclusive: with a start at 10:00 and 3 hours, 13:00 gives 3 <= 3 and still counts,
  // 13:30 gives 3.5 and does not. A start later than now gives a negative figure and counts as
  // time left.
  return elapsedHours <= static_cast<double>(timeWorking);
}

bool PackSaveAsset::MendClockSetBack(PackType type, engine::DateTime now) {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p || !IsShowed(type)) return false;
  // A reference, so that the assignment below writes into the profile itself.
  engine::DateTime& start = type == PackType::Starter ? p->StarterPackStart : p->MasterPackStart;
  if (!(start > now)) return false;
  engine::Log::Warning("Packs: the clock is before the " + EnumName(type) + " pack's start; the start becomes now");
  start = now;
  p->SaveToDefaultPath();
  return true;
}

PackAssets PackAssets::Load(const std::string& file) {
  PackAssets assets;
  const auto text = engine::Assets::ReadText(file);
  const auto json = text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
  std::string error;
  // Filled apart from `assets`, so that a read failing halfway leaves no mixed values: the
  // untouched defaults are returned instead.
  PackAssets read;
  if (!text || json.is_discarded() || !engine::TryPopulateFromJson(read, json, &error)) {
    engine::Log::Error("Packs: the pack asset " + file + " could not be read" + (error.empty() ? "" : ": " + error) +
                       "; the packs hold nothing");
    return assets;
  }
  return read;
}

const char* PackOfferId(PackType type) { return type == PackType::Starter ? "Starter_Pack" : "Master_Pack"; }

PackGrantResult GrantPackHeroes(const std::vector<HeroType>& heroes, bool selectFirst) {
  PackGrantResult result;
  SaveFile* save = SaveFile::Instance();
  if (!save || heroes.empty()) return result;
  std::vector<HeroType>& unlocked = save->heroSaveSettings.unlockedHeroes;
  for (HeroType hero : heroes) {
    if (hero == HeroType::None) continue;
    // The search also sees heroes added earlier in this loop, so a hero listed twice is added
    // once.
    if (std::find(unlocked.begin(), unlocked.end(), hero) != unlocked.end()) {
      engine::Log::Info("Packs: " + EnumName(hero) + " is unlocked already; nothing granted twice");
      continue;
    }
    unlocked.push_back(hero);
    result.added.push_back(hero);
  }
  // The first hero is selected even when it was unlocked before and the loop added nothing.
  if (selectFirst && heroes.front() != HeroType::None) save->heroSaveSettings.selectedHero = heroes.front();
  save->Save();
  return result;
}

bool GrantPremiumDays(int days, engine::DateTime now) {
  // A pack without premium days has nothing to write and counts as success.
  if (days <= 0) return true;
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  // Running premium is extended from its end, lapsed premium from now: with 2 days left, 3 more
  // end 5 days from now; if it ended yesterday, they end 3 days from now.
  const engine::DateTime from = profile->premium && profile->premiumTime > now ? profile->premiumTime : now;
  // The ticks left before the calendar's end cap the extension, so the sum below never passes
  // MaxTicks.
  const std::int64_t room = engine::DateTime::MaxTicks - from.Ticks();
  const std::int64_t add = static_cast<std::int64_t>(days) * engine::TimeSpan::TicksPerDay;
  profile->premiumTime = engine::DateTime(from.Ticks() + std::min(add, room), from.Kind());
  profile->premium = true;
  return profile->SaveToDefaultPath();
}

}  // namespace Brawler::Offers
