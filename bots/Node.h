#pragma once
// One square cell of a level's path-finding grid.
#include "bots/Heap.h"
#include "platform/core/Math.h"

namespace Brawler::ArtificialIntelligence::Path {

/// How two search entries rank in the open set: positive when the first (fCost `fA`, hCost `hA`)
/// ranks higher, that is has the lower fCost, then the lower hCost; 0 when both are equal.
inline int CompareCosts(int fA, int hA, int fB, int hB) {
  if (fA != fB) return fA < fB ? 1 : -1;
  return hA < hB ? 1 : (hA > hB ? -1 : 0);
}

class Node : public IHeapItem<Node> {
 public:
  bool walkable = true;
  engine::Vector2 worldPosition;
  int gridX = 0, gridY = 0;
  int movementPenalty = 0;
  /// The costs a `Heap<Node>` ranks the node by. (The grid search keeps its costs per query in
  /// arrays of its own and leaves these alone.)
  int gCost = 0, hCost = 0;
  Node* parent = nullptr;

  Node() = default;
  Node(bool walkable_, engine::Vector2 worldPosition_, int x, int y, int penalty)
      : walkable(walkable_), worldPosition(worldPosition_), gridX(x), gridY(y), movementPenalty(penalty) {}

  int fCost() const { return gCost + hCost; }

  /// Positive when this node ranks higher than `other`: a lower fCost, then a lower hCost.
  int CompareTo(const Node& other) const { return CompareCosts(fCost(), hCost, other.fCost(), other.hCost); }
};

}  // namespace Brawler::ArtificialIntelligence::Path
