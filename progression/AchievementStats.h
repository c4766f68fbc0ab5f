#pragma once

#include <array>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/LevelSettings.h"
#include "platform/core/DateTime.h"

namespace Brawler {

/// The statistics that an achievement can count; the name is the saved key.
enum class StatName : int {
  none,
  level,
  testXP,
  wins,
  winStreak,
  skinsBought,
  killedInAir,
  destroyObstacle,
  takeGun,
  takeBonus,
  kill,
  coinsGot,
  taunt,
  altStyle,
  upgrade,
  donate,
  premiumDay,
  roulette,
  friendPlay,
  multiPlay,
  invite,
  postSM,
  connectAcc,
  eliteOpen,
  playLevel,
  playSetting
};

/// The achievements' own records: the level scenes (build indexes) and the arena settings finished,
/// each once, in order of first play, and the last login the login streak counted.
struct CustomAchievementData {
  std::vector<int> levelsPlayed;
  std::vector<LevelSetting> settingsPlayed;
  engine::DateTime loginRewardTime;

  template <class V>
  void Fields(V& v) {
    v("levelsPlayed", levelsPlayed);
    v("settingsPlayed", settingsPlayed);
    v("loginRewardTime", loginRewardTime);
  }
};

/// The store of the player's deeds behind the achievements. The achievements put their store here
/// when they start (`instance`); until then deeds are not counted and every statistic reads 0.
class AchievementStats {
 public:
  virtual ~AchievementStats() = default;

  virtual int GetStatistic(StatName stat) = 0;
  /// Adds points to the statistic; `updateNow` saves at once.
  virtual void IncrementLocalStat(StatName stat, int amount, bool updateNow) = 0;
  /// Shows the achievements that the latest deeds completed.
  virtual void ShowNewAchievements() = 0;
  /// The tiers whose prizes were claimed, over all achievements (three tiers each).
  virtual int ClaimedTiers() { return 0; }
  /// How many achievements there are.
  virtual int AchievementCount() { return 0; }
  /// Sets the tutorial achievement's points to `tier` (`updateNow` saves at once).
  virtual void SetTutorialAchievement(int /*tier*/, bool /*updateNow*/) {}
  /// Writes every statistic into the main save's achievements section and saves it.
  virtual void UploadAllStats() {}
  /// Refreshes the achievements' status and stores it in the main save.
  virtual void SetUserAchievementData() {}
  /// The achievements' own records, or null while the store keeps none.
  virtual CustomAchievementData* customAchievementData() { return nullptr; }
  /// Sets the statistic's points (`updateNow` saves at once).
  virtual void UpdateLocalStat(StatName /*stat*/, int /*value*/, bool /*updateNow*/) {}
  /// Moves the rank stars by `i`, never below 0; not saved until the statistics are.
  virtual void AddRank(int /*i*/) {}
  /// The player's rank stars.
  virtual int RankStars() { return 0; }
  /// Refreshes the custom achievements and the reached tiers.
  virtual void UpdateAchievementStatus() {}

  static inline AchievementStats* instance = nullptr;
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::StatName> {
  static constexpr std::array<const char*, 26> names = {
      "none",        "level",           "testXP",  "wins",      "winStreak",  "skinsBought",
      "killedInAir", "destroyObstacle", "takeGun", "takeBonus", "kill",       "coinsGot",
      "taunt",       "altStyle",        "upgrade", "donate",    "premiumDay", "roulette",
      "friendPlay",  "multiPlay",       "invite",  "postSM",    "connectAcc", "eliteOpen",
      "playLevel",   "playSetting"};
};
