#include "platform/di/SceneContext.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/di/ProjectContext.h"

#include <exception>

namespace engine {

void SceneContext::AddInjectable(InjectTarget target) {
    targets.push_back(std::move(target));
}

void SceneContext::Run() {
    if (IsRun()) {
        Log::Warning("[DI] the scene context has already run; running it again does nothing");
        return;
    }
    RunWith(&ProjectContext::Instance().Container(), targets);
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
