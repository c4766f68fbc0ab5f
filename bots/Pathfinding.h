#pragma once
// A* over the level's grid: eight neighbours, 10 per straight and 14 per diagonal step plus the
// entered node's penalty; the path is simplified to the nodes where its direction changes. An end
// point in an unwalkable node is searched for at the nearest walkable node; an end reached in at most
// one step is that end node alone.
#include <cstdint>
#include <functional>
#include <vector>

#include "bots/PathRequestManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Brawler::ArtificialIntelligence::Path {

class Grid;
class Node;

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
  std::vector<engine::Vector2> RetracePath(const Node& startNode, const Node& endNode) const;
  // The closed set: a node is closed when its stamp equals the running search's number.
  std::vector<std::uint32_t> closedStamp_;
  std::uint32_t searchNumber_ = 0;
  int lastClosed_ = 0;
};

}  // namespace Brawler::ArtificialIntelligence::Path
