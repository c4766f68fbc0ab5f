#pragma once
// The social-network controller of the analytics holder. The analytics front end forwards some
// facts to it; it does nothing with them.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/SocialShare.h"

namespace Brawler::AnalyticsModule {

class FacebookController : public engine::Component {
 public:
  enum class DoublePointsType : int { DailyQuests, Achievements, Battle, Roulette };

  /// The share posts of the hero store's share buttons.
  engine::Ref<SocialShare> share;

  template <class V>
  void Fields(V& v) {
    v("share", share);
  }

  void Awake() override {}
  void LogAchivedLevel(int /*level*/) {}
  void LogCustomEvent(double /*value*/, const std::string& /*name*/) {}
  void LogPurchaseCharacter(const std::string& /*character*/) {}
  void LogIAP(const std::string& /*purchaseId*/, double /*price*/, const std::string& /*currency*/,
              const std::string& /*type*/) {}
  void LogCompletedTutorialEvent(int /*step*/) {}
  void LogSpentCreditsEvent(const std::string& /*type*/, int /*totalValue*/) {}
  void LogUnlockedAchievementEvent(const std::string& /*id*/, int /*tier*/) {}
  void LogRatedEvent(int /*rate*/) {}
  void LogShare() {}
  void LogEnterShop() {}
  void LogDailyQuestTaken() {}
  void LogDrop(const std::string& /*type*/, int /*level*/) {}
  void LogUpgrade(const std::string& /*upgradeName*/, int /*coinsLeft*/, int /*soulsLeft*/, int /*currentTier*/) {}
  void LogDailyReward() {}
  void LogDoublePoints(DoublePointsType /*type*/) {}
  void LogPvP(bool /*isLose*/) {}
  void LogPvE(bool /*isLose*/) {}
  void StoryPlayPressed() {}
  void LogLevelStart(int /*levelToStart*/) {}
  void StoryFinished() {}
  void StoryRollback(int /*lastLevel*/) {}
  void StoryWin() {}
  void StoryLose() {}
  void StoryCheckpoint(const std::string& /*lastLevel*/) {}
  void StatsOpen() {}
};

}  // namespace Brawler::AnalyticsModule
