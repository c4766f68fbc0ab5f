#pragma once
// The records of the timed gifts: the free-spin timer of the gift corner and its ladder of waits,
// and the daily gift's timer and days. Both timer files are plain JSON under the data folder.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/HeroType.h"

namespace Brawler {

namespace GiftsTransitions {

/// The free-spin timer: the ladder index the next spin takes, the running wait's index and the
/// tick count of the last spin (0: a spin is due).
struct RoulletteTimeAsset {
  static constexpr const char* kName = "LastRoulleteGiftAsset";
  std::string name = kName;
  std::int32_t nextID = 0;
  std::int32_t currentUsedTimeID = 0;
  std::uint64_t lastGiftTime = 0;
  template <class V>
  void Fields(V& v) {
    v("nextID", nextID);
    v("currentUsedTimeID", currentUsedTimeID);
    v("lastGiftTime", lastGiftTime);
  }
};

struct RouletteTime {
  float timeInMinutes = 0;
  RouletteTime() = default;
  explicit RouletteTime(float minutes) : timeInMinutes(minutes) {}
  template <class V>
  void Fields(V& v) {
    v("timeInMinutes", timeInMinutes);
  }
};

/// The waits between free spins, in order: entry k is the wait after the k-th spin, the last one
/// serves every later spin.
struct RouletteTimes {
  std::vector<RouletteTime> rouletteTimes;
  template <class V>
  void Fields(V& v) {
    v("rouletteTimes", rouletteTimes);
  }
  /// The wait at `index`, clamped into the list; an empty list waits nothing (a spin is due).
  float MinutesAt(int index) const;
};

struct Paths {
  /// "<data>/Save/RouletteTimeAsset/".
  static std::string RouletteTimeAssetPath();
};

/// Writes the record to its file; reads it back into a fresh record (a damaged file is kept aside
/// by the saver, said in the log, and the record starts from zeros).
void SaveGiftScript(RoulletteTimeAsset& data);
RoulletteTimeAsset LoadGiftScript();

}  // namespace GiftsTransitions

namespace DailyReward {

enum class DailyRewardType : int { Coin = 0, Souls = 1, Energy = 2, Skin = 3, Chest = 4 };

/// The daily gift's timer: the day the next claim grants and the tick count of the last claim.
struct DailyGiftSave {
  static constexpr const char* kName = "LastDailyRewardGiftAsset";
  std::string name = kName;
  std::int32_t nextGiftID = 0;
  std::uint64_t lastGiftTime = 0;
  template <class V>
  void Fields(V& v) {
    v("nextGiftID", nextGiftID);
    v("lastGiftTime", lastGiftTime);
  }
};

/// One day of the cycle; `icon` is a sprite's asset path.
struct DailyRewardAsset {
  DailyRewardType rewardType = DailyRewardType::Coin;
  std::int32_t amount = 0;
  std::string icon;
  HeroType skinPrize = HeroType::None;
  template <class V>
  void Fields(V& v) {
    v("rewardType", rewardType);
    v("amount", amount);
    v("icon", icon);
    v("skinPrize", skinPrize);
  }
  DailyRewardType GetDailyRewardType() const { return rewardType; }
  int GetAmount() const { return amount; }
  int GetDouble() const { return amount * 2; }
};

/// The picture of a hero offered on a skin day.
struct Avatar {
  HeroType type = HeroType::None;
  std::string sprite;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("sprite", sprite);
  }
  HeroType GetCharacterType() const { return type; }
  const std::string& GetSprite() const { return sprite; }
};

/// The icon of a gift type by amount: `slightly` up to slightlyMax, `normally` within its range,
/// `many` from manyMin up.
struct RewardSkin {
  DailyRewardType dailyRewardType = DailyRewardType::Coin;
  std::string slightly, normally, many;
  std::int32_t slightlyMax = 2147483647;
  std::int32_t normallyMin = -2147483647 - 1;
  std::int32_t normallyMax = 2147483647;
  std::int32_t manyMin = -2147483647 - 1;
  template <class V>
  void Fields(V& v) {
    v("dailyRewardType", dailyRewardType);
    v("slightly", slightly);
    v("normally", normally);
    v("many", many);
    v("slightlyMax", slightlyMax);
    v("normallyMin", normallyMin);
    v("normallyMax", normallyMax);
    v("manyMin", manyMin);
  }
  /// The icon for an amount, or `current` when no range holds it.
  const std::string& IconFor(int amount, const std::string& current) const;
};

struct Paths {
  /// "<data>/Save/DailyGift/".
  static std::string DailyGift();
};

struct SaveAndLoad {
  /// Writes the record and hands back a fresh record of the same values.
  static DailyGiftSave SaveGiftScript(const DailyGiftSave& data);
  /// A fresh record filled from the file (fields the file lacks are 0; a damaged file is kept
  /// aside, said in the log, and the record is all zeros).
  static DailyGiftSave LoadGiftScript(const DailyGiftSave& data);
};

}  // namespace DailyReward

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::DailyReward::DailyRewardType> {
  static constexpr std::array<const char*, 5> names = {"Coin", "Souls", "Energy", "Skin", "Chest"};
};
