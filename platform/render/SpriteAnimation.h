#pragma once
// A flip-book on its object's sprite renderer: when enabled it shows `sprites` in turn, `frameTime`
// seconds each (scaled time), setting the sprite only while the renderer is enabled; after the last
// frame it starts over while the renderer is enabled, else it ends. Disabling it stops it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

class SpriteAnimation : public Component {
 public:
  std::vector<std::string> sprites;  // asset paths
  float frameTime = 0.05f;
  Ref<SpriteRenderer> rend;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { StopAllCoroutines(); }
  template <class V>
  void Fields(V& v) {
    v("sprites", sprites);
    v("frameTime", frameTime);
  }

 private:
  Routine Play();
};

/// Switches its object off `lifeTime` seconds (scaled time) after it was enabled; enabling it
/// again starts the count from zero.
class LifeTime : public Component {
 public:
  float lifeTime = 5.0f;
  void OnEnable() override;
  void OnDisable() override;
  template <class V>
  void Fields(V& v) {
    v("lifeTime", lifeTime);
  }

 private:
  Routine Wait();
  Coroutine routine_;
};

}  // namespace engine
