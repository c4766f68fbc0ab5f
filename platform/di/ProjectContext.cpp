/*
 * Keeps the registered installer makers and the single project context in function-local statics,
 * and builds the context when it is first asked for. Registration only edits the list. The first
 * Instance() call turns each entry into an installer, runs the context with no parent container
 * and keeps it until Reset().
 */
#include "platform/di/ProjectContext.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

struct Registered {
  std::string name;
  ProjectContext::InstallerMaker make;
};

std::vector<Registered>& Installers() {
  static std::vector<Registered> installers;
  return installers;
}

std::unique_ptr<ProjectContext>& Slot() {
  static std::unique_ptr<ProjectContext> context;
  return context;
}

}  // namespace

void ProjectContext::RegisterInstaller(const std::string& name, InstallerMaker make) {
  for (Registered& registered : Installers()) {
    if (registered.name == name) {
      registered.make = std::move(make);
      return;
    }
  }
  Installers().push_back({name, std::move(make)});
}

ProjectContext& ProjectContext::Instance() {
  std::unique_ptr<ProjectContext>& slot = Slot();
  if (!slot) {
    std::unique_ptr<ProjectContext> context(new ProjectContext());
    for (const Registered& registered : Installers()) {
      std::unique_ptr<Installer> installer = registered.make ? registered.make() : nullptr;
      if (!installer) throw DiError("the project installer \"" + registered.name + "\" could not be made");
      context->AddInstaller(std::move(installer));
    }
    context->RunWith(nullptr, {});
    // Stored only after RunWith() returns, so a throw from a maker or from the run leaves the slot
    // empty and the next call asks the makers again.
    slot = std::move(context);
  }
  return *slot;
}

bool ProjectContext::HasInstance() { return Slot() != nullptr; }

void ProjectContext::Reset() {
  Slot().reset();
  Installers().clear();
}

}  // namespace engine
