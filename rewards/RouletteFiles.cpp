/*
 * Stores the roulette's small records on disk and answers its calendar-day questions. The public
 * savers and loaders are thin wrappers: each picks a file name and folder, then hands over to one
 * of the private helpers, which call LoadManager. Modifier records pass by value through one fixed
 * folder, while reward counters pass as shared pointers and choose between the common reward
 * folder and one per group. No record is cached here, so each load call goes back to LoadManager.
 * The day functions at the end are pure arithmetic on their arguments and touch no file.
 */
#include "rewards/RouletteFiles.h"

#include <filesystem>

#include "foundation/EnumNames.h"
#include "foundation/LoadManager.h"
#include "foundation/PathManager.h"
#include "platform/core/Log.h"
#include "platform/core/TimeSpan.h"

namespace Brawler::Roulette {

namespace {

std::string DataPath() { return PathManager::PersistentDataPath(); }

/// Fills `fresh` from the file; a file that does not read is set aside by the saver and said here.
template <class T>
void LoadInto(T& fresh, const std::string& name, const std::string& folder) {
  const std::string path = folder + name;
  // Must be asked before the load: a file that was there before and is gone after is the only sign
  // here that it was set aside. A file that was missing from the start gives no warning.
  const bool existed = SaveAndLoad::FileExists(path);
  LoadManager::LoadBinary(fresh, name, folder);
  if (existed && !SaveAndLoad::FileExists(path))
    engine::Log::Warning("Roulette: " + path + " did not read; it is kept aside and a fresh record is used");
}

template <class T>
T SaveRecord(const T& data, const char* name) {
  T copy = data;
  LoadManager::SaveBinary(copy, name, PathsAndNames::ModFolder());
  return copy;
}

// T appears only in the return type, so callers have to name it, as in LoadRecord<CoinData>.
template <class T>
T LoadRecord(const char* name) {
  T fresh;
  LoadInto(fresh, name, PathsAndNames::ModFolder());
  return fresh;
}

std::shared_ptr<RouletteReward> SaveReward(const RouletteReward& data, const std::string& folder) {
  auto copy = std::make_shared<RouletteReward>(data);
  LoadManager::SaveBinary(*copy, copy->name, folder);
  return copy;
}

std::shared_ptr<RouletteReward> LoadReward(const RouletteReward& data, const std::string& folder) {
  auto fresh = std::make_shared<RouletteReward>();
  // The name has to be set before LoadInto, which uses it as the file name. Neither it nor
  // folderGroup is among the saved fields, so both come from the caller's record; its tries and
  // goods are not carried over.
  fresh->name = data.name;
  fresh->folderGroup = data.folderGroup;
  LoadInto(*fresh, fresh->name, folder);
  return fresh;
}

}  // namespace

// The folder constants begin and end with a slash, so plain concatenation gives a full path.
std::string PathsAndNames::ModFolder() { return DataPath() + folder; }
std::string PathsAndNames::CoinModPath() { return ModFolder() + CoinFileName; }
std::string PathsAndNames::SoulModPath() { return ModFolder() + SoulFileName; }
std::string PathsAndNames::SkinModPath() { return ModFolder() + SkinFileName; }
std::string PathsAndNames::EnergyModPath() { return ModFolder() + EnergyFileName; }
std::string PathsAndNames::EliteGiftModPath() { return ModFolder() + EliteGiftFileName; }
std::string PathsAndNames::PremiumAccountModPath() { return ModFolder() + PremiumAccountFileName; }
std::string PathsAndNames::DonationPath() { return ModFolder() + DonationFileName; }
std::string PathsAndNames::RewardFolder() { return DataPath() + rewardAssetsFolder; }
std::string PathsAndNames::RewardFolderWithType(GroupType groupType) {
  // The spaces around "folder" are part of the directory name on disk; changing them, or a group's
  // enum name, would leave existing counters unfound.
  return RewardFolder() + " folder " + EnumName(groupType) + "/";
}

CoinData SaveAndLoad::SaveCoinMod(const CoinData& data) { return SaveRecord(data, PathsAndNames::CoinFileName); }
CoinData SaveAndLoad::LoadCoinMod() { return LoadRecord<CoinData>(PathsAndNames::CoinFileName); }
SoulsData SaveAndLoad::SaveSoulMod(const SoulsData& data) { return SaveRecord(data, PathsAndNames::SoulFileName); }
SoulsData SaveAndLoad::LoadSoulMod() { return LoadRecord<SoulsData>(PathsAndNames::SoulFileName); }
SkinData SaveAndLoad::SaveSkinMod(const SkinData& data) { return SaveRecord(data, PathsAndNames::SkinFileName); }
SkinData SaveAndLoad::LoadSkinMod() { return LoadRecord<SkinData>(PathsAndNames::SkinFileName); }
EnergyData SaveAndLoad::SaveEnergyMod(const EnergyData& data) {
  return SaveRecord(data, PathsAndNames::EnergyFileName);
}
EnergyData SaveAndLoad::LoadEnergyMod() { return LoadRecord<EnergyData>(PathsAndNames::EnergyFileName); }
EliteGiftsData SaveAndLoad::SaveEliteGiftsMod(const EliteGiftsData& data) {
  return SaveRecord(data, PathsAndNames::EliteGiftFileName);
}
EliteGiftsData SaveAndLoad::LoadEliteGiftsMod() { return LoadRecord<EliteGiftsData>(PathsAndNames::EliteGiftFileName); }
PremiumAccountData SaveAndLoad::SavePremiumMod(const PremiumAccountData& data) {
  return SaveRecord(data, PathsAndNames::PremiumAccountFileName);
}
PremiumAccountData SaveAndLoad::LoadPremiumMod() {
  return LoadRecord<PremiumAccountData>(PathsAndNames::PremiumAccountFileName);
}
DonationData SaveAndLoad::SaveDonationAsset(const DonationData& data) {
  return SaveRecord(data, PathsAndNames::DonationFileName);
}
DonationData SaveAndLoad::LoadDonationAsset() { return LoadRecord<DonationData>(PathsAndNames::DonationFileName); }

// Counters saved without a group must be loaded without one, since the two overloads use different
// folders.
std::shared_ptr<RouletteReward> SaveAndLoad::SaveRewardAsset(const RouletteReward& data) {
  return SaveReward(data, PathsAndNames::RewardFolder());
}
std::shared_ptr<RouletteReward> SaveAndLoad::SaveRewardAsset(const RouletteReward& data, GroupType groupType) {
  return SaveReward(data, PathsAndNames::RewardFolderWithType(groupType));
}
std::shared_ptr<RouletteReward> SaveAndLoad::LoadRewardAsset(const RouletteReward& data) {
  return LoadReward(data, PathsAndNames::RewardFolder());
}
std::shared_ptr<RouletteReward> SaveAndLoad::LoadRewardAsset(const RouletteReward& data, GroupType groupType) {
  return LoadReward(data, PathsAndNames::RewardFolderWithType(groupType));
}

bool SaveAndLoad::FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw on a file system error; that case, a missing path and a
  // directory all give false.
  return std::filesystem::is_regular_file(path, ec);
}

namespace {
// The year is compared too, because day-of-year numbers repeat every year.
bool SameDay(engine::DateTime a, engine::DateTime b) { return a.Year() == b.Year() && a.DayOfYear() == b.DayOfYear(); }

bool WithinDaysAfter(engine::DateTime date, engine::DateTime start, int days) {
  // Starts at 1, so the start day itself does not count. With a start of 1 March 18:00 and 7 days,
  // 1 March 23:00 fails, while 2 March 00:05 and any time on 8 March pass.
  for (int i = 1; i <= days; ++i) {
    const int64_t ticks = start.Ticks() + i * engine::TimeSpan::TicksPerDay;
    // Stops before building a date past the largest one; later steps would only lie further out.
    if (ticks > engine::DateTime::MaxTicks) return false;
    if (SameDay(date, engine::DateTime(ticks))) return true;
  }
  return false;
}
}  // namespace

bool DateAndTimeExtensions::IsDayContainsInThisWeek(engine::DateTime date, engine::DateTime monday) {
  return WithinDaysAfter(date, monday, 7);
}

bool DateAndTimeExtensions::IsDayExistInGameMonth(engine::DateTime date, engine::DateTime firstDayMonth) {
  return WithinDaysAfter(date, firstDayMonth, 30);
}

int DateAndTimeExtensions::WholeDaysBetween(engine::DateTime from, engine::DateTime to) {
  // Each side is cut to its day number before subtracting, so midnights crossed are counted, not
  // 24-hour spans: 23:59 to 00:01 the next day gives 1, where dividing the difference would give
  // 0.
  const int64_t days = to.Ticks() / engine::TimeSpan::TicksPerDay - from.Ticks() / engine::TimeSpan::TicksPerDay;
  return days > 0 ? static_cast<int>(days) : 0;
}

int DateAndTimeExtensions::DayNumberInGameWeek(engine::DateTime dt, engine::DateTime firstDayOfGameWeek) {
  return dt.DayOfYear() - firstDayOfGameWeek.DayOfYear();
}

int DateAndTimeExtensions::DayIndexOfGameMonth(engine::DateTime date, engine::DateTime firstDayMonth) {
  return date.DayOfYear() - firstDayMonth.DayOfYear();
}

}  // namespace Brawler::Roulette
