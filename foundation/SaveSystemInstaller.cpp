/*
 * Tells the container which concrete class stands behind each folder, cipher and save interface,
 * so that SaveManager can be built from them.
 */
#include "foundation/SaveSystemInstaller.h"

#include "foundation/DirectoryMaker.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/SaveManager.h"
#include "foundation/SettingsPath.h"
#include "platform/di/DiContainer.h"

namespace Brawler {

void SaveSystemInstaller::InstallBindings(engine::DiContainer& container) {
  container.Bind<IDirectoryInspector, DirectoryInspector>().To<DirectoryInspector>().AsSingle();
  container.Bind<IDirectoryMaker, DirectoryMaker>().To<DirectoryMaker>().AsSingle();
  container.Bind<ISaveLoadDataHandler, SaveManager>().To<SaveManager>().AsCached();
  // This binding and the next apply only while a SaveManager is being built; another class asking
  // for either interface is not served by them.
  container.Bind<ICryptographyHandler>().To<MD5Cryptography>().AsSingle().WhenInjectedInto<SaveManager>();
  container.Bind<IFolderPath>().To<SettingsPath>().AsSingle().WhenInjectedInto<SaveManager>();
}

}  // namespace Brawler
