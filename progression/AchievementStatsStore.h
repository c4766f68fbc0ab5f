#pragma once
// The store of the player's deeds behind the achievements: it adds points to the achievements that
// count a statistic (never past the first unclaimed tier), marks reached tiers, keeps the three custom
// achievements (levels played, arena settings played, all completed) and the rank stars, and writes
// it all as three compact JSON texts into the main save's "achievementsSave" section.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progression/AchievementInfo.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStats.h"

namespace Brawler {

/// Whoever announces newly reached tiers (the achievements pop-up of the scene).
class IAchievementPopup {
 public:
  virtual ~IAchievementPopup() = default;
  virtual void GetNewAchievements() = 0;
};

class AchievementStatsStore : public engine::Component, public AchievementStats {
 public:
  static constexpr const char* QuestsSettingsResource = "TextResources/DailyQuestsSettings.json";
  static constexpr const char* AchievementsSettingsResource = "TextResources/AchievementsSettings.json";

  engine::Ref<AchievementListData> dataAsset;  // the global controller's list (taken at wake-up)

  template <class V>
  void Fields(V& v) {
    v("dataAsset", dataAsset);
  }

  void Awake() override;
  void OnDestroy() override;

  // --- AchievementStats ---
  int GetStatistic(StatName stat) override;
  void IncrementLocalStat(StatName stat, int increment, bool updateNow) override;
  void UpdateLocalStat(StatName stat, int value, bool updateNow) override;
  void ShowNewAchievements() override;
  int ClaimedTiers() override;
  int AchievementCount() override;
  void SetTutorialAchievement(int tier, bool updateNow) override;
  void UploadAllStats() override;
  void SetUserAchievementData() override;
  CustomAchievementData* customAchievementData() override;
  void AddRank(int i) override;
  int RankStars() override;
  void UpdateAchievementStatus() override;

  void UploadStat(StatName /*statistic*/) { UploadAllStats(); }
  std::string UpdateAllStatsString();
  std::string UpdateStatString(StatName statistic);
  /// The tiers newly reached by the achievement's points; each counts for the daily quests.
  int CheckAchievement(AchievementInfo& info);

  // --- The load (run on every login success) ---
  /// Reads the saved points and rank stars ("statistics"); false when there was nothing to read.
  bool SetStatistics();
  /// Reads the saved flags ("statusJson") into `statusList` and the custom record
  /// ("customStatusJson"); a text that does not read is logged, set aside and left as it is.
  void SetUserData(std::vector<AchievementStatus>& statusList);
  /// Copies the flags of `statusList` onto the achievements of the same index.
  void SetDataToAchievements(const std::vector<AchievementStatus>& statusList);
  /// The three above in order: the saved points, flags and custom record into the definitions,
  /// `statusList` receiving the saved flags. A run must do it before it counts anything on top
  /// and writes the store back, or the write replaces the saved points with this run's alone.
  void LoadSaved(std::vector<AchievementStatus>& statusList);

  /// The text resources: the daily-quest definitions and the achievements' (no reader).
  std::string questsSettings() const { return LoadQuestsSettings(); }
  std::string achievementsSettings() const { return LoadAchievementsSettings(); }
  static std::string LoadQuestsSettings();
  static std::string LoadAchievementsSettings();

  AchievementListData* Data();
  std::vector<AchievementInfo>* List();

 private:
  void StatusCustomAchievements();
  void LoginAchievement();
  void AllAchievements();
  static void SetAside(const std::string& field, const std::string& text);
};

}  // namespace Brawler
