/*
 * Binds the settings object this installer already holds, so the container builds none itself.
 */
#include "foundation/SettingsInstaller.h"

#include "platform/di/DiContainer.h"

namespace Brawler {

void SettingsInstaller::InstallBindings(engine::DiContainer& container) {
  container.Bind<Settings>().FromInstance(settings).AsSingle().NonLazy();
}

}  // namespace Brawler
