#pragma once
// The level scene's installer: binds the match's services from the scene, and a GameplayBools that
// the container makes, for the components' Construct methods.
#include "fighters/InputSelector.h"
#include "foundation/FaderToLevel.h"
#include "match/HealthDamageManager.h"
#include "match/MultiplayerManager.h"
#include "match/ResultsHandler.h"
#include "match/TwoPlayerGunFix.h"
#include "platform/core/Object.h"
#include "platform/di/MonoInstaller.h"

namespace Brawler::Matches {

class MegaPrefabInstaller : public engine::MonoInstaller {
 public:
  engine::Ref<ResultsHandler> resultsHandler;
  engine::Ref<Managers::HealthDamageManager> healthDamageManager;
  engine::Ref<MultiplayerManager> multiplayerManager;
  engine::Ref<FaderToLevel> faderToLevel;
  engine::Ref<InputSelector> inputSelector;
  engine::Ref<TwoPlayerGunFix> twoPlayerGunFix;

  template <class V>
  void Fields(V& v) {
    v("resultsHandler", resultsHandler);
    v("healthDamageManager", healthDamageManager);
    v("multiplayerManager", multiplayerManager);
    v("faderToLevel", faderToLevel);
    v("inputSelector", inputSelector);
    v("twoPlayerGunFix", twoPlayerGunFix);
  }

  void InstallBindings(engine::DiContainer& container) override;
};

}  // namespace Brawler::Matches
