/*
 * Keeps a node's walkable flag in step with the colliders inside its trigger box by counting
 * entries and exits.
 */
#include "bots/NodeTrigger.h"

#include "bots/Grid.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"

namespace Brawler::ArtificialIntelligence::Path {

// Entry and exit share this test, so both count by the same rule.
bool NodeTrigger::Blocks(const engine::Collider2D* other) const {
  if (!other || !node || !grid) return false;
  if (!engine::LayerMask::Contains(grid->triggerLayers, other->gameObject()->layer())) return false;
  return !other->isTrigger() && !other->usedByEffector();
}

void NodeTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!Blocks(other)) return;
  ++overlapping_;
  node->walkable = false;
}

void NodeTrigger::OnTriggerExit2D(engine::Collider2D* other) {
  if (!Blocks(other) || overlapping_ == 0) return;
  // With two colliders inside, the first exit leaves 1 and the node stays blocked.
  if (--overlapping_ == 0) node->walkable = true;
}

}  // namespace Brawler::ArtificialIntelligence::Path
