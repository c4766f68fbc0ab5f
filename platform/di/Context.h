#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"

namespace engine {

class IDisposable;

// One object to inject when a context runs; made from the object's own type so that its
// Construct can be found.
struct InjectTarget {
  std::function<void(DiContainer&)> inject;

  template <class T>
  static InjectTarget Of(T& object) {
    return {[&object](DiContainer& container) { container.Inject(object); }};
  }
};

// What the project and scene contexts share: a list of installers, run once into a new
// container, and the start and end of the objects bound as IInitializable and IDisposable.
class Context {
 public:
  Context() = default;
  // Disposes the IDisposable objects, last started first.
  virtual ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Installers run in the order they were added. A borrowed installer (a component of the
  // scene) must outlive the context; an owned one (an installer asset) is kept by it.
  void AddInstaller(Installer& installer);
  void AddInstaller(std::unique_ptr<Installer> installer);

  bool IsRun() const { return container != nullptr; }
  // The context's container; throws DiError before the context has run.
  DiContainer& Container();

 protected:
  // Makes the container under parent, installs every installer, makes the NonLazy objects,
  // injects the targets in order, then initializes the IInitializable objects. Throws
  // DiError (and stays not run) when any step fails.
  void RunWith(DiContainer* parent, const std::vector<InjectTarget>& targets);

 private:
  std::vector<std::unique_ptr<Installer>> ownedInstallers;
  std::vector<Installer*> installers;
  std::unique_ptr<DiContainer> container;  // after ownedInstallers: it may borrow their values
  std::vector<IDisposable*> disposables;
};

}  // namespace engine
