#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/di/SceneContext.h"

namespace Brawler {

class GDPR;
class PlayerGlobalSettings;
class SelectorEnabler;

/// Chooses the first real scene: a returning player goes to "Menu", a player past the first two lessons
/// goes on with the first start (the menu, or the guided battle left unfinished) with nothing deleted,
/// anyone else starts the tutorial with new saves. The switch waits until the start scene is ready and consent is
/// given.
class SceneSelector : public engine::Component {
 public:
  static constexpr const char* MenuScene = "Menu";
  static constexpr const char* TutorialScene = "Tutorial 1";
  static constexpr const char* GuidedBattleScene = "Tutorial_3.1";
  static constexpr const char* ReadPermission = "android.permission.READ_EXTERNAL_STORAGE";
  static constexpr const char* WritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

  engine::Ref<SelectorEnabler> se;
  engine::Ref<engine::SceneContext> sc;
  engine::Ref<GDPR> gdpr;
  bool analyticsLoaded = false;

  void Start() override;
  void SelectScene();
  engine::Routine LoadScene(std::string sceneName);

  /// The scene chosen, once SelectScene has run.
  const std::string& nextScene() const { return chosen; }

  template <class V>
  void Fields(V& v) {
    v("se", se);
    v("sc", sc);
    v("gdpr", gdpr);
  }

 private:
  engine::Routine StartRoutine();
  void ChooseLanguage();
  /// Puts the choice into the run's report (with the profile as it stands at the end).
  void Report(const std::string& branch);
  void StartSelectorEnabler();
  /// Whether an unreadable profile was set aside and is still kept: the profile now read was begun
  /// after it, so the player is not new.
  static bool ProfileWasSetAside(PlayerGlobalSettings& p);
  /// Whether records of a player other than the profile were in the folder (main save, upgrades,
  /// statistics, hero records).
  static bool OtherRecordsStand();
  /// Whether those records show play beyond the first start (statistics, story, heroes won).
  static bool OtherRecordsShowPlay();
  /// A profile lost while the player's other records stand: tutorials done, the guided menu over where
  /// the records show play; logged and saved.
  static void RebuildLostProfile(PlayerGlobalSettings& p);
  /// The start of a player past "Tutorial 2" whose first start is not over: no file is deleted.
  void ResumeFirstStart(PlayerGlobalSettings& p, bool rebuilt);
  std::string chosen;
};

}  // namespace Brawler
