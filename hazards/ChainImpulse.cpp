/*
 * Gives the object's own Rigidbody2D a single impulse in Start; without a body nothing is pushed.
 */
#include "hazards/ChainImpulse.h"

#include "platform/core/GameObject.h"

namespace Brawler::Obstacle {

void ChainImpulse::Start() {
  if (!forcePoint) forcePoint = transform();
  rb = GetComponent<engine::Rigidbody2D>();
  if (rb) rb->AddForceAtPosition(force, forcePoint->position(), engine::ForceMode2D::Impulse);
}

}  // namespace Brawler::Obstacle
