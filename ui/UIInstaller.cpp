/*
 * Binds each service under both its interface and its concrete class, as a single, for the scene's
 * container to supply.
 */
#include "ui/UIInstaller.h"

#include "foundation/TextShower.h"
#include "platform/di/DiContainer.h"

namespace Brawler {

void UIInstaller::InstallBindings(engine::DiContainer& container) {
  container.Bind<ITextShow, TextShower>().To<TextShower>().AsSingle();
  container.Bind<IParticleEffectPlay, ParticleSystemPlayer>().To<ParticleSystemPlayer>().AsSingle();
}

}  // namespace Brawler
