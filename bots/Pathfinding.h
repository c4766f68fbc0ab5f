#pragma once
// A* over the level's grid: eight neighbours, 10 per straight and 14 per diagonal step plus the
// entered node's penalty; the path is simplified to the nodes where its direction changes. An end
// point in an unwalkable node is searched for at the nearest walkable node; an end reached in at most
// one step is that end node alone.
#include <cstdint>
#include <functional>
#include <vector>

#include "bots/Heap.h"
#include "bots/Node.h"
#include "bots/PathRequestManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Brawler::ArtificialIntelligence::Path {

class Grid;

class Pathfinding : public engine::Component {
 public:
  engine::Ref<Grid> grid;

  void Awake() override;

  /// Searches from the request's start to its end; always answers `callback` once.
  void FindPath(const PathRequest& request, const std::function<void(PathResult)>& callback);
  /// The search alone: the waypoints (empty when none is found) and whether it succeeded.
  bool FindPath(engine::Vector2 start, engine::Vector2 end, std::vector<engine::Vector2>& waypoints);

  /// Nodes the last search closed (for tests and benchmarks).
  int LastClosedCount() const { return lastClosed_; }

 private:
  /// What a search knows of one node. The entries are kept from query to query, one per node id
  /// (the node's index in the grid's list); an entry belongs to the running search only when its
  /// `reached` stamp is that search's number, so nothing is cleared between queries. A reached
  /// node is open while the open set holds it, else closed.
  struct SearchNode : IHeapItem<SearchNode> {
    int gCost = 0, hCost = 0;
    int parent = -1;  // node id
    std::uint32_t reached = 0;
    int CompareTo(const SearchNode& other) const {
      return CompareCosts(gCost + hCost, hCost, other.gCost + other.hCost, other.hCost);
    }
  };

  /// Sizes the per-node entries and the open set to the grid (again when its node count changed)
  /// and starts a new search number.
  void BeginSearch(size_t nodeCount);
  int IdOf(const SearchNode& entry) const { return static_cast<int>(&entry - search_.data()); }
  /// Writes the simplified waypoints from the start side to the end side into `waypoints`.
  void RetracePath(const Grid& grid, int startId, int endId, std::vector<engine::Vector2>& waypoints);

  std::vector<SearchNode> search_;
  Heap<SearchNode> openSet_{0};
  std::uint32_t searchNumber_ = 0;
  std::vector<int> pathIds_;  // the retraced node ids, reused
  int lastClosed_ = 0;
};

}  // namespace Brawler::ArtificialIntelligence::Path
