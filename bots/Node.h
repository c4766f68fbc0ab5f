#pragma once
// One square cell of a level's path-finding grid, with the costs a search leaves on it.
#include "bots/Heap.h"
#include "platform/core/Math.h"

namespace Brawler::ArtificialIntelligence::Path {

class Node : public IHeapItem<Node> {
 public:
  bool walkable = true;
  engine::Vector2 worldPosition;
  int gridX = 0, gridY = 0;
  int movementPenalty = 0;
  /// Left by the last search that reached the node; never reset between searches.
  int gCost = 0, hCost = 0;
  Node* parent = nullptr;

  Node() = default;
  Node(bool walkable_, engine::Vector2 worldPosition_, int x, int y, int penalty)
      : walkable(walkable_), worldPosition(worldPosition_), gridX(x), gridY(y), movementPenalty(penalty) {}

  int fCost() const { return gCost + hCost; }

  /// Positive when this node ranks higher than `other`: a lower fCost, then a lower hCost.
  int CompareTo(const Node& other) const {
    int compare = Sign(fCost(), other.fCost());
    if (compare == 0) compare = Sign(hCost, other.hCost);
    return -compare;
  }

 private:
  static int Sign(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
};

}  // namespace Brawler::ArtificialIntelligence::Path
