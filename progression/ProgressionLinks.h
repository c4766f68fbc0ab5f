#pragma once

namespace Brawler {

/// The daily-quest statistics that progression feeds.
enum class ProgressionDailyStat { coinsGot, spendCoins, upgrade };

/// The daily quests, as progression reports to them (`DailyQuestData.AddStatistic`).
class IDailyQuestStatistics {
 public:
  virtual ~IDailyQuestStatistics() = default;
  virtual void AddStatistic(ProgressionDailyStat stat, int value) = 0;
};

/// The analytics front end, as progression reports to it (`AnalyticsController`).
class IProgressionAnalytics {
 public:
  virtual ~IProgressionAnalytics() = default;
  virtual void IncrementCoins(int coins) = 0;
  virtual void IncrementSouls(int souls) = 0;
  /// A step of the tutorial funnel by its number (16 is the guide hero's purchase).
  virtual void LogTutorialSteps(int step) = 0;
};

/// The mini bank (`MiniBank.instance.OpenBanner`): offered when a spend is refused.
class IMiniBank {
 public:
  virtual ~IMiniBank() = default;
  virtual void OpenBanner() = 0;
};

/// The parts of the game above progression that it reports to. They live higher up and fill these
/// in when they start; a link left empty means the report goes nowhere.
struct ProgressionLinks {
  static inline IDailyQuestStatistics* dailyQuests = nullptr;
  static inline IProgressionAnalytics* analytics = nullptr;
  static inline IMiniBank* miniBank = nullptr;

  static void AddDailyStatistic(ProgressionDailyStat stat, int value) {
    if (dailyQuests) dailyQuests->AddStatistic(stat, value);
  }
};

}  // namespace Brawler
