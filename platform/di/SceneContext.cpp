/*
 * Gathers a scene's installers and injection targets and runs them once under the project
 * context's container. Awake() starts Run() by itself when autoRun is set; Run() collects both
 * lists before handing over to RunWith().
 */
#include "platform/di/SceneContext.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/di/ComponentTypes.h"
#include "platform/di/ProjectContext.h"

namespace engine {

void SceneContext::AddInjectable(InjectTarget target) { targets.push_back(std::move(target)); }

void SceneContext::Run() {
  if (IsRun()) {
    Log::Warning("[DI] the scene context has already run; running it again does nothing");
    return;
  }
  for (auto& installer : monoInstallers) {
    if (installer) AddInstaller(*installer);
  }
  std::vector<InjectTarget> all = SceneTargets();
  all.insert(all.end(), targets.begin(), targets.end());
  RunWith(&ProjectContext::Instance().Container(), all);
}

std::vector<InjectTarget> SceneContext::SceneTargets() const {
  std::vector<InjectTarget> out;
  Engine* engine = Engine::Current();
  // With no engine or no owning object the scene is unknown, so only targets added by hand are
  // injected.
  if (!engine || !gameObject()) return out;
  Scene* scene = gameObject()->scene();
  for (const auto& go : engine->objects()) {
    if (go->IsDestroyRequested() || go->scene() != scene) continue;
    for (const auto& c : go->components()) {
      const Injectables::Injector* injector = Injectables::Find(*c);
      if (!injector) continue;
      Component* component = c.get();
      // The lambda holds bare pointers to the component and its injector, so both must stay alive
      // until the target has been called.
      out.push_back({[injector, component](DiContainer& container) { (*injector)(*component, container); }});
    }
  }
  return out;
}

void SceneContext::Awake() {
  if (!autoRun || IsRun()) return;
  try {
    Run();
  } catch (const std::exception& error) {
    Log::Error(std::string("[DI] the scene context of '") + (gameObject() ? gameObject()->name() : name()) +
               "' failed to run: " + error.what());
  }
}

}  // namespace engine
