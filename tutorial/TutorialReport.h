#pragma once
// The tutorial's section of the run report ("tutorial"): the last tutorial scene played, the funnel
// steps the lesson scripts sent, the profile's tutorial progress and guided-menu step, the tip box
// open now, and what the guided first menu last showed and locked.
#include <string>
#include <vector>

namespace Brawler::Tutorial {

class TutorialReport {
 public:
  /// Adds the section to the run report (once per process; later calls do nothing).
  static void Register();
  static void SceneStarted(const std::string& scene);
  static void StepSent(const std::string& step);
  /// The tip box shown now ("" when none).
  static void TipShown(const std::string& tip);
  /// What the guided first menu shows: its overlay, its store overlay and the locked button lists.
  static void GuideState(bool overlay, bool shopOverlay, bool rewardsLocked, bool shopLocked);

  static const std::vector<std::string>& Steps();
  static void Reset();
};

}  // namespace Brawler::Tutorial
