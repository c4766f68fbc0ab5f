#pragma once
// The answer of FindObjectsOfType<T>() kept while nothing it could find has changed: the scene is
// searched again only when a T comes or goes, is switched on or off, or its object is
// (Engine::searchVersionOf). For a path that runs each frame and needs every T of the scene.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {

template <class T>
class KeptSearch {
 public:
  /// Every active and enabled T of the current engine's scenes, as FindObjectsOfType<T>() finds them.
  const std::vector<T*>& Get() {
    Engine& engine = Engine::Get();
    const unsigned long version = engine.searchVersionOf<T>();
    if (!known_ || version != version_) {
      found_ = engine.FindObjectsOfType<T>();
      version_ = version;
      known_ = true;
    }
    return found_;
  }

 private:
  std::vector<T*> found_;
  unsigned long version_ = 0;
  bool known_ = false;
};

/// GetComponent<T>() of one object, kept while it stands: an object's components are only added
/// after the ones it has, so the first T found stays the first until it is destroyed (its OnDestroy
/// has run, or it is freed). For a path that runs each frame on the same object (a fighter's own
/// parts); none found is searched for again at the next ask.
template <class T>
class KeptComponent {
 public:
  T* Get(const GameObject* go) {
    if (!go) return nullptr;
    T* kept = kept_.get();
    if (!kept || owner_ != go || static_cast<const Component*>(kept)->destroyed()) {
      kept = go->GetComponent<T>();
      kept_ = kept;
      owner_ = go;
    }
    return kept;
  }

 private:
  Ref<T> kept_;
  const GameObject* owner_ = nullptr;
};

}  // namespace engine
