#pragma once
// Full-screen effects of a camera: while this component (on the camera's object) is enabled,
// the effect volumes are drawn over the camera's view after the world and before the interface.
#include "platform/core/Component.h"

namespace engine {

class EffectLayer : public Component {
 public:
  template <class V>
  void Fields(V& /*v*/) {}
};

}  // namespace engine
