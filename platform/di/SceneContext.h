#pragma once

#include "platform/core/Component.h"
#include "platform/di/Context.h"

#include <vector>

namespace engine {

// The context of one scene, a component of one of its objects, under the project context. The
// scene code hands it the scene's installers and the objects to inject (in scene order); Run()
// installs, injects and initializes. With autoRun set it runs when it wakes; with autoRun false
// the game runs it by hand.
class SceneContext : public Component, public Context {
public:
    bool autoRun = true;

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
    std::vector<InjectTarget> targets;
};

}  // namespace engine
