#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/di/Context.h"

namespace engine {

// The context of the whole run: its container is the parent of every scene's container.
// It is made, and run, on first use, from the installers registered by then.
class ProjectContext : public Context {
 public:
  using InstallerMaker = std::function<std::unique_ptr<Installer>()>;

  // Registers (or replaces) the project installer called name; installers run in the order
  // of their first registration. Registering after the context was made changes nothing
  // until Reset().
  static void RegisterInstaller(const std::string& name, InstallerMaker make);

  // The project context, made and run at the first call. Throws DiError when running fails;
  // the next call tries again.
  static ProjectContext& Instance();
  static bool HasInstance();

  // Ends the project context (disposing its objects) and forgets the registrations. Only for
  // tests and shut-down: scene contexts made under it must be gone first.
  static void Reset();

 private:
  ProjectContext() = default;
};

}  // namespace engine
