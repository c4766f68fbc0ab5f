#pragma once
// The answer of FindObjectsOfType<T>() kept while nothing it could find has changed: the scene is
// searched again only when a T comes or goes, is switched on or off, or its object is
// (Engine::searchVersionOf). For a path that runs each frame and needs every T of the scene.
#include <vector>

#include "platform/core/Engine.h"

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

}  // namespace engine
