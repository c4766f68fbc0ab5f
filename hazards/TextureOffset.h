#pragma once
// A scrolling texture: the renderer's main texture offset moves `speed` units per second along x,
// and goes back to (0, 0) when the component is switched off.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Drawable.h"

namespace Brawler::Level {

class TextureOffset : public engine::Component {
 public:
  float speed = 0.1f;
  engine::Ref<engine::Drawable> rend;
  engine::Vector2 offset{0, 0};

  template <class V>
  void Fields(V& v) {
    v("speed", speed);
  }
  void Start() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace Brawler::Level
