#pragma once
// The roulette's own files: the odds modifiers' seven records in "/Save/RMod/", the draw's counters
// in "/Save/rew/", their folder and file names, their writers and readers, and the day functions of
// the modifiers.
#include <memory>
#include <string>

#include "foundation/GroupType.h"
#include "platform/core/DateTime.h"
#include "platform/core/JsonField.h"

namespace Brawler::Roulette {

/// A date of a modifier record, kept in its file as a tick count (100-nanosecond units since
/// 1 January of year 1) under the field's name.
struct TickDate {
  engine::DateTime value = engine::DateTime::MinValue;
  TickDate() = default;
  TickDate(engine::DateTime value) : value(value) {}   // NOLINT: a date is a tick date
  operator engine::DateTime() const { return value; }  // NOLINT
};

/// Spins and wins of one prize group or one prize in the current counting window.
struct RouletteReward {
  /// The file's name (the group type, or "<count> <reward>"); not saved.
  std::string name;
  /// The prize folder the record was read from (prize files only); not saved.
  GroupType folderGroup = GroupType::coins;
  int tries = 0;
  int goods = 0;

  template <class V>
  void Fields(V& v) {
    v("tries", tries);
    v("goods", goods);
  }
};

struct CoinData {
  int ShowedAds = 0;
  template <class V>
  void Fields(V& v) {
    v("ShowedAds", ShowedAds);
  }
};

struct SoulsData {
  int ShowedAds = 0;
  template <class V>
  void Fields(V& v) {
    v("ShowedAds", ShowedAds);
  }
};

struct SkinData {
  TickDate DateOfTheLastCharacterPurchase;
  int ShowedAds = 0;
  template <class V>
  void Fields(V& v) {
    v("DateOfTheLastCharacterPurchase", DateOfTheLastCharacterPurchase);
    v("ShowedAds", ShowedAds);
  }
};

struct EnergyData {
  int losesCount = 0;
  int ShowedAds = 0;
  template <class V>
  void Fields(V& v) {
    v("losesCount", losesCount);
    v("ShowedAds", ShowedAds);
  }
};

struct EliteGiftsData {
  TickDate LastOnlinePlayDate;
  int ShowedAds = 0;
  template <class V>
  void Fields(V& v) {
    v("LastOnlinePlayDate", LastOnlinePlayDate);
    v("ShowedAds", ShowedAds);
  }
};

struct PremiumAccountData {
  TickDate firstDayOfGameWeek;
  int lastDayNumberOfEnteringGameWeek = 0;
  int timesPlayerEnteringTheGameInWeek = 0;
  TickDate firstDayOfGameMonth;
  int lastDayNumberOfEnteringGameMonth = 0;
  int timesPlayerEnteringTheGameInMonth = 0;
  int WonOneDayTime = 0;
  int WonThreeDayTime = 0;
  int ShowedAds = 0;
  template <class V>
  void Fields(V& v) {
    v("firstDayOfGameWeek", firstDayOfGameWeek);
    v("lastDayNumberOfEnteringGameWeek", lastDayNumberOfEnteringGameWeek);
    v("timesPlayerEnteringTheGameInWeek", timesPlayerEnteringTheGameInWeek);
    v("firstDayOfGameMonth", firstDayOfGameMonth);
    v("lastDayNumberOfEnteringGameMonth", lastDayNumberOfEnteringGameMonth);
    v("timesPlayerEnteringTheGameInMonth", timesPlayerEnteringTheGameInMonth);
    v("WonOneDayTime", WonOneDayTime);
    v("WonThreeDayTime", WonThreeDayTime);
    v("ShowedAds", ShowedAds);
  }
};

struct DonationData {
  TickDate dateTimeOfLastDonation;
  template <class V>
  void Fields(V& v) {
    v("dateTimeOfLastDonation", dateTimeOfLastDonation);
  }
};

/// The folders and file names of the roulette's files.
struct PathsAndNames {
  static constexpr const char* folder = "/Save/RMod/";
  static constexpr const char* rewardAssetsFolder = "/Save/rew/";
  static constexpr const char* EliteGiftFileName = "EGMod";
  static constexpr const char* EnergyFileName = "EMod";
  static constexpr const char* PremiumAccountFileName = "PMod";
  static constexpr const char* SkinFileName = "SNMod";
  static constexpr const char* CoinFileName = "CMod";
  static constexpr const char* SoulFileName = "SLMod";
  static constexpr const char* DonationFileName = "DMod";

  static std::string ModFolder();
  static std::string CoinModPath();
  static std::string SoulModPath();
  static std::string SkinModPath();
  static std::string EnergyModPath();
  static std::string EliteGiftModPath();
  static std::string PremiumAccountModPath();
  static std::string DonationPath();
  static std::string RewardFolder();
  /// The prize folder of a group: "/Save/rew/ folder <group>/".
  static std::string RewardFolderWithType(GroupType groupType);
};

/// Writers and readers of the roulette's files. A writer writes a copy of the record and returns the
/// copy (the caller keeps it in place of its own); a reader returns a fresh record filled from the
/// file. A file that does not read (damaged, wrong shape) leaves the fresh record, with a log line,
/// and is kept aside by the saver.
struct SaveAndLoad {
  static CoinData SaveCoinMod(const CoinData& data);
  static CoinData LoadCoinMod();
  static SoulsData SaveSoulMod(const SoulsData& data);
  static SoulsData LoadSoulMod();
  static SkinData SaveSkinMod(const SkinData& data);
  static SkinData LoadSkinMod();
  static EnergyData SaveEnergyMod(const EnergyData& data);
  static EnergyData LoadEnergyMod();
  static EliteGiftsData SaveEliteGiftsMod(const EliteGiftsData& data);
  static EliteGiftsData LoadEliteGiftsMod();
  static PremiumAccountData SavePremiumMod(const PremiumAccountData& data);
  static PremiumAccountData LoadPremiumMod();
  static DonationData SaveDonationAsset(const DonationData& data);
  static DonationData LoadDonationAsset();

  /// A group's counters, in "/Save/rew/<name>".
  static std::shared_ptr<RouletteReward> SaveRewardAsset(const RouletteReward& data);
  /// A prize's counters, in the prize folder of `groupType`.
  static std::shared_ptr<RouletteReward> SaveRewardAsset(const RouletteReward& data, GroupType groupType);
  static std::shared_ptr<RouletteReward> LoadRewardAsset(const RouletteReward& data);
  static std::shared_ptr<RouletteReward> LoadRewardAsset(const RouletteReward& data, GroupType groupType);

  static bool FileExists(const std::string& path);
};

/// The day functions of the modifiers.
struct DateAndTimeExtensions {
  /// Whether `date` falls on one of the seven days `monday` + 1 to `monday` + 7.
  static bool IsDayContainsInThisWeek(engine::DateTime date, engine::DateTime monday);
  /// Whether `date` falls on one of the thirty days `firstDayMonth` + 1 to + 30.
  static bool IsDayExistInGameMonth(engine::DateTime date, engine::DateTime firstDayMonth);
  /// Whole days from the date of `from` to the date of `to`, never below 0 (a clock set back, or
  /// an earlier date, gives 0).
  static int WholeDaysBetween(engine::DateTime from, engine::DateTime to);
  static int DayNumberInGameWeek(engine::DateTime dt, engine::DateTime firstDayOfGameWeek);
  static int DayIndexOfGameMonth(engine::DateTime date, engine::DateTime firstDayMonth);
};

}  // namespace Brawler::Roulette

template <>
struct engine::JsonField<Brawler::Roulette::TickDate> {
  static void Write(nlohmann::ordered_json& j, const Brawler::Roulette::TickDate& value) { j = value.value.Ticks(); }
  static void Read(const nlohmann::ordered_json& j, Brawler::Roulette::TickDate& value, const std::string& path) {
    if (!j.is_number_integer()) throw RecordError(path, "expected a tick count");
    const auto ticks = j.get<long long>();
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) throw RecordError(path, "tick count out of range");
    value.value = DateTime(ticks, DateTimeKind::Utc);
  }
};
