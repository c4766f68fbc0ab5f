#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/di/Context.h"
#include "platform/di/MonoInstaller.h"

namespace engine {

// The context of one scene, a component of one of its objects, under the project context. The
// scene code hands it the scene's installers and the objects to inject (in scene order); Run()
// installs, injects and initializes. With autoRun set it runs when it wakes; with autoRun false
// the game runs it by hand.
class SceneContext : public Component, public Context {
 public:
  bool autoRun = true;
  // Installers on scene objects, set in the scene's data; installed before any added by hand.
  std::vector<Ref<MonoInstaller>> monoInstallers;

  template <class V>
  void Fields(V& v) {
    v("autoRun", autoRun);
    v("monoInstallers", monoInstallers);
  }

  // Wakes before the scene's other objects so that they are injected before their Awake.
  int ExecutionOrder() const override { return -10000; }

  // Adds one object to inject when the context runs (scene order is the order of the calls).
  template <class T>
  void AddInjectable(T& object) {
    AddInjectable(InjectTarget::Of(object));
  }
  void AddInjectable(InjectTarget target);

  // Runs the context once under the project context (made if needed). A second call does
  // nothing but log. Throws DiError when a binding or an injection fails.
  void Run();
  // Runs the context when autoRun is set. A failure is logged, not thrown.
  void Awake() override;

 private:
  // The components of this context's scene whose types registered an injector, in scene order.
  std::vector<InjectTarget> SceneTargets() const;
  std::vector<InjectTarget> targets;
};

}  // namespace engine
