#pragma once

#include "platform/core/DateTime.h"

namespace Brawler {

/// The daily-quest statistics that progression feeds.
enum class ProgressionDailyStat { coinsGot, spendCoins, upgrade, buyChar, getAchievement, getRankLevel };

/// The daily quests, as progression reports to them (`DailyQuestData.AddStatistic`).
class IDailyQuestStatistics {
 public:
  virtual ~IDailyQuestStatistics() = default;
  virtual void AddStatistic(ProgressionDailyStat stat, int value) = 0;
  /// The time of this load, from which the quests tell whether a new day began (the energy's online
  /// catch-up reports it).
  virtual void SetThisLoadTime(engine::DateTime /*now*/) {}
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

/// The coin and energy shop panel of the scene (`BuyCoinsEnergy`): its offer buttons follow the
/// energy level.
class IEnergyPanel {
 public:
  virtual ~IEnergyPanel() = default;
  virtual void SetAllButtons() = 0;
  /// Opens the panel (the session starter asks for it when there is no energy).
  virtual void OpenEnergy() = 0;
  virtual bool IsOpen() const = 0;
};

/// The roulette's odds modifiers (`RouletteModManager.OnPurchaseCharacter`): a bought hero changes them.
class IRoulettePurchases {
 public:
  virtual ~IRoulettePurchases() = default;
  virtual void OnPurchaseCharacter() = 0;
};

/// The side buttons of the scene (the settings menu's `HideButtons` / `ShowButtons`): panels slide
/// them out while they show.
class ISideButtons {
 public:
  virtual ~ISideButtons() = default;
  virtual void HideButtons() = 0;
  virtual void ShowButtons() = 0;
};

/// The parts of the game above progression that it reports to. They live higher up and fill these
/// in when they start; a link left empty means the report goes nowhere.
struct ProgressionLinks {
  static inline IDailyQuestStatistics* dailyQuests = nullptr;
  static inline IProgressionAnalytics* analytics = nullptr;
  static inline IMiniBank* miniBank = nullptr;
  /// The roulette's modifiers, filled in by the roulette when it exists.
  static inline IRoulettePurchases* roulette = nullptr;
  /// The energy panel of the running scene, set by the panel while it lives.
  static inline IEnergyPanel* energyPanel = nullptr;
  /// The side buttons' controller of the running scene, set by it while it lives.
  static inline ISideButtons* sideButtons = nullptr;

  static void AddDailyStatistic(ProgressionDailyStat stat, int value) {
    if (dailyQuests) dailyQuests->AddStatistic(stat, value);
  }
};

}  // namespace Brawler
