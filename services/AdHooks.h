#pragma once
// What the ad services ask of the screens above them, filled in by start-up: the interface's input
// gate, the no-internet window of the settings menu, the daily statistic of watched ads and the
// roulette's count of finished ads. A hook that is not filled in does nothing.
#include <functional>

namespace Brawler {

struct AdHooks {
  /// Switches all interface input on or off (closed by every show, opened when the ad ends).
  static inline std::function<void(bool)> enableInput;
  /// Opens the no-internet window of the settings menu in the scene, when there is one.
  static inline std::function<void()> openNoInternet;
  /// An ad started: one more watched ad for the daily quests.
  static inline std::function<void()> adStarted;
  /// An ad ran to its end: the roulette's odds count one more finished ad.
  static inline std::function<void()> adFinished;

  static void EnableInput(bool on) {
    if (enableInput) enableInput(on);
  }
  static void OpenNoInternet() {
    if (openNoInternet) openNoInternet();
  }
  static void AdStarted() {
    if (adStarted) adStarted();
  }
  static void AdFinished() {
    if (adFinished) adFinished();
  }
  static void Reset() {
    enableInput = nullptr;
    openNoInternet = nullptr;
    adStarted = nullptr;
    adFinished = nullptr;
  }
};

}  // namespace Brawler
