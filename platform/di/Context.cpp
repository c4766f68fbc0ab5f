/*
 * Runs a list of installers against a new container and ties the bound objects' start and end to
 * the context's life. RunWith builds everything in a local container, which Container() hands out
 * only once it is stored.
 */
#include "platform/di/Context.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"

namespace engine {

Context::~Context() {
  // This runs before the members are destroyed, so the container's objects still exist. Each
  // failure is caught by itself so that the remaining objects still get their Dispose.
  for (auto it = disposables.rbegin(); it != disposables.rend(); ++it) {
    try {
      (*it)->Dispose();
    } catch (const std::exception& error) {
      Log::Error(std::string("[DI] Dispose failed: ") + error.what());
    }
  }
}

void Context::AddInstaller(Installer& installer) { installers.push_back(&installer); }

void Context::AddInstaller(std::unique_ptr<Installer> installer) {
  if (!installer) return;
  installers.push_back(installer.get());
  ownedInstallers.push_back(std::move(installer));
}

DiContainer& Context::Container() {
  if (!container) throw DiError("the context has not run yet, so it has no container");
  return *container;
}

void Context::RunWith(DiContainer* parent, const std::vector<InjectTarget>& targets) {
  auto fresh = std::make_unique<DiContainer>(parent);
  for (Installer* installer : installers) installer->InstallBindings(*fresh);
  fresh->ResolveNonLazy();
  for (const InjectTarget& target : targets)
    if (target.inject) target.inject(*fresh);
  const std::vector<IInitializable*> initializables = fresh->ResolveAll<IInitializable>();
  disposables = fresh->ResolveAll<IDisposable>();
  // Stored before the Initialize calls, so an object that asks this context for Container() while
  // starting gets it.
  container = std::move(fresh);
  for (IInitializable* initializable : initializables) initializable->Initialize();
}

}  // namespace engine
