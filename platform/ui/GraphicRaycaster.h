#pragma once
// Lets pointers hit the graphics of the canvas it sits on. A canvas without an enabled raycaster is
// drawn but never receives pointer events (switching it on is how a fader blocks every touch).
#include "platform/core/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
 public:
  template <class V>
  void Fields(V&) {}
};

}  // namespace engine
