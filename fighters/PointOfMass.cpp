#include "fighters/PointOfMass.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

void PointOfMass::Start() {
  if (!rb || !massPoint) return;
  // The body reads its centre in its own frame (position and rotation, no scale).
  const engine::Vector2 offset = massPoint->position() - rb->position();
  rb->setCenterOfMass(engine::Rotate(offset, -rb->rotation()));
}

}  // namespace Brawler
