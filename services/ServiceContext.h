#pragma once
// What the outside services read of the rest of the game, in one place: the global controller's
// internet flag, checker, pacing timer and routine host, the profile's ad switches, the session
// type, and the platform's services module.
#include <functional>

#include "foundation/GameSessionType.h"

namespace engine {
class Component;
class ServicesModule;
class AnalyticsService;
}  // namespace engine

namespace Brawler {

class AnalyticsController;
class InetChecker;

class ServiceContext {
 public:
  // Filled in by start-up: the global controller's part in the services.
  /// The lasting component that runs routines which must survive scene changes.
  static inline std::function<engine::Component*()> routineHost;
  /// Whether the game counts itself online (GlobalController.hasInet).
  static inline std::function<bool()> hasInet;
  /// The game's internet checker (GlobalController.inet), or null.
  static inline std::function<InetChecker*()> inetChecker;
  /// Resets the interstitial pacing timer.
  static inline std::function<void()> resetAdTimer;

  static engine::Component* RoutineHost();
  static bool HasInet();
  static void SetHasInet(bool value);
  /// The explicit internet check every ad request makes first (the game's checker; the
  /// platform's reachability when there is none).
  static void CheckConnection();
  static void ResetAdTimer();
  static bool NoAds();
  static int WinCountForAds();
  static bool ConsentGiven();
  static GameSessionType SessionType();
  static engine::ServicesModule* Module();
  /// The platform's analytics service, or null when the engine has no services module.
  static engine::AnalyticsService* AnalyticsService();
  /// The analytics front end, or null when there is no holder or it has none.
  static AnalyticsController* Analytics();
};

}  // namespace Brawler
