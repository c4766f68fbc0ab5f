#pragma once
// Sends an interface event to the components of an object that implement its handler interface,
// or finds the nearest object up the hierarchy that has such a component. Only enabled components
// of active objects take events; what a handler throws is logged.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components()) {
      if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
  }

  /// The object itself or the nearest one above it with a handler of H; null when none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
  }

  /// Calls `call(handler)` on each handler of H on the object; false when it has none.
  template <class H, class F>
  static bool Execute(GameObject* go, F&& call) {
    if (!CanHandle<H>(go)) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler switched it off or freed it
      H* h = dynamic_cast<H*>(c);
      if (Engine* e = Engine::Current())
        e->SafeCall(c, "an interface event", [&] { call(*h); });
      else
        call(*h);
    }
    return true;
  }

  /// Sends the event to the nearest object up from `go` that handles it; returns that object.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, call);
    return target;
  }
};

}  // namespace engine
