#pragma once
// A node's trigger box: the node is blocked while a solid collider of the grid's trigger layers
// overlaps it, and freed when the last of them has left.
#include "platform/core/Component.h"

namespace engine {
class Collider2D;
}

namespace Brawler::ArtificialIntelligence::Path {

class Grid;
class Node;

class NodeTrigger : public engine::Component {
 public:
  Node* node = nullptr;
  Grid* grid = nullptr;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  /// How many blocking colliders overlap the node now.
  int Overlapping() const { return overlapping_; }

 private:
  bool Blocks(const engine::Collider2D* other) const;
  int overlapping_ = 0;
};

}  // namespace Brawler::ArtificialIntelligence::Path
