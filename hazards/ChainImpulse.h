#pragma once
// Sets a chain swinging: one push of `force` at `forcePoint` (the object itself when unset) when it
// starts.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::Obstacle {

class ChainImpulse : public engine::Component {
 public:
  engine::Vector2 force{0, 0};
  engine::Ref<engine::Transform> forcePoint;
  engine::Ref<engine::Rigidbody2D> rb;

  template <class V>
  void Fields(V& v) {
    v("force", force);
    v("forcePoint", forcePoint);
  }
  void Start() override;
};

}  // namespace Brawler::Obstacle
