/*
 * Publishes the level's scene objects to the dependency container, so that components receive them
 * through Construct and needn't search the scene for them.
 */
#include "match/MegaPrefabInstaller.h"

#include "fighters/InputSelector.h"
#include "foundation/FaderToLevel.h"
#include "match/GameplayBools.h"
#include "match/HealthDamageManager.h"
#include "match/MultiplayerManager.h"
#include "match/ResultsHandler.h"
#include "match/TwoPlayerGunFix.h"
#include "platform/di/DiContainer.h"

namespace Brawler::Matches {

void MegaPrefabInstaller::InstallBindings(engine::DiContainer& container) {
  container.Bind<ResultsHandler>().FromInstance(resultsHandler.get()).AsSingle();
  container.Bind<Managers::HealthDamageManager>().FromInstance(healthDamageManager.get()).AsSingle();
  container.Bind<MultiplayerManager>().FromInstance(multiplayerManager.get()).AsSingle();
  container.Bind<FaderToLevel>().FromInstance(faderToLevel.get()).AsSingle();
  container.Bind<InputSelector>().FromInstance(inputSelector.get()).AsSingle();
  container.Bind<TwoPlayerGunFix>().FromInstance(twoPlayerGunFix.get()).AsSingle();
  // Bound without an instance, unlike the others. MultiplayerManager raises the spawn flags on the
  // object it is given, so readers of those flags need that same object.
  container.Bind<GameplayBools>().AsSingle();
}

}  // namespace Brawler::Matches
