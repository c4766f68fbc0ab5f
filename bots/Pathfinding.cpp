#include "bots/Pathfinding.h"

#include <algorithm>

#include "bots/Grid.h"
#include "bots/Heap.h"
#include "bots/Node.h"
#include "platform/core/GameObject.h"

namespace Brawler::ArtificialIntelligence::Path {

void Pathfinding::Awake() {
  if (!grid) grid = GetComponent<Grid>();
}

void Pathfinding::FindPath(const PathRequest& request, const std::function<void(PathResult)>& callback) {
  PathResult result;
  result.success = FindPath(request.pathStart, request.pathEnd, result.path);
  result.callback = request.callback;
  if (callback) callback(std::move(result));
}

void Pathfinding::BeginSearch(size_t nodeCount) {
  if (search_.size() != nodeCount) {
    search_.assign(nodeCount, SearchNode{});
    openSet_ = Heap<SearchNode>(static_cast<int>(nodeCount));
    searchNumber_ = 0;
  }
  openSet_.Clear();
  if (++searchNumber_ == 0) {  // the stamps wrapped: start them afresh
    for (SearchNode& entry : search_) entry.reached = 0;
    searchNumber_ = 1;
  }
}

bool Pathfinding::FindPath(engine::Vector2 start, engine::Vector2 end, std::vector<engine::Vector2>& waypoints) {
  waypoints.clear();
  lastClosed_ = 0;
  Grid* g = grid.get();
  if (!g || !g->IsBuilt()) return false;
  Node* startNode = g->NodeFromWorldPoint(start);
  Node* targetNode = g->NodeFromWorldPoint(end);
  // A point inside an obstacle (a fighter leaning on a wall, a step beyond the arena's edge) is
  // walked to as near as the grid allows.
  if (targetNode && !targetNode->walkable) targetNode = g->NearestWalkableNode(*targetNode, end);
  if (!startNode || !targetNode) return false;

  const std::vector<Node>& nodes = g->nodes;
  BeginSearch(nodes.size());
  const std::uint32_t stamp = searchNumber_;
  const int sizeX = g->gridSizeX, sizeY = g->gridSizeY;
  const int targetX = targetNode->gridX, targetY = targetNode->gridY;
  const int startId = static_cast<int>(startNode - nodes.data());
  const int targetId = static_cast<int>(targetNode - nodes.data());

  // Costs count from the start node; all costs of one search share that origin, so only their
  // differences order the search.
  SearchNode& first = search_[static_cast<size_t>(startId)];
  first.gCost = 0;
  first.hCost = Grid::GetDistance(*startNode, *targetNode);
  first.parent = startId;
  first.reached = stamp;
  openSet_.Add(&first);
  bool success = false;
  while (openSet_.Count() > 0) {
    SearchNode& current = *openSet_.RemoveFirst();
    ++lastClosed_;
    const int currentId = IdOf(current);
    if (currentId == targetId) {
      success = true;
      break;
    }
    const Node& here = nodes[static_cast<size_t>(currentId)];
    // The neighbours in the grid's order: left column first, bottom to top.
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = here.gridX + dx;
      if (x < 0 || x >= sizeX) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const int y = here.gridY + dy;
        if (y < 0 || y >= sizeY) continue;
        const int id = currentId + dx * sizeY + dy;
        const Node& neighbour = nodes[static_cast<size_t>(id)];
        if (!neighbour.walkable) continue;
        SearchNode& entry = search_[static_cast<size_t>(id)];
        const bool reached = entry.reached == stamp;
        const bool open = reached && openSet_.Contains(&entry);
        if (reached && !open) continue;  // closed
        // One step: 14 on a diagonal, 10 straight.
        const int newCost = current.gCost + (dx != 0 && dy != 0 ? 14 : 10) + neighbour.movementPenalty;
        if (!open) {
          const int hx = x > targetX ? x - targetX : targetX - x;
          const int hy = y > targetY ? y - targetY : targetY - y;
          entry.gCost = newCost;
          entry.hCost = hx < hy ? 14 * hx + 10 * (hy - hx) : 14 * hy + 10 * (hx - hy);
          entry.parent = currentId;
          entry.reached = stamp;
          openSet_.Add(&entry);
        } else if (newCost < entry.gCost) {
          entry.gCost = newCost;
          entry.parent = currentId;
          openSet_.UpdateItem(&entry);
        }
      }
    }
  }
  if (!success) return false;
  RetracePath(*g, startId, targetId, waypoints);
  // An end in the start's node or next to it: the end node itself is the one step to take, so a
  // bot beside its target still walks into it (and punches) instead of standing still.
  if (waypoints.empty()) waypoints.push_back(targetNode->worldPosition);
  return true;
}

void Pathfinding::RetracePath(const Grid& grid, int startId, int endId, std::vector<engine::Vector2>& waypoints) {
  pathIds_.clear();
  for (int id = endId; id != startId; id = search_[static_cast<size_t>(id)].parent) pathIds_.push_back(id);
  // Keep the nodes where the direction changes; the list runs from the end node backwards.
  int oldX = 0, oldY = 0;
  for (size_t i = 1; i < pathIds_.size(); ++i) {
    const Node& later = grid.nodes[static_cast<size_t>(pathIds_[i - 1])];
    const Node& node = grid.nodes[static_cast<size_t>(pathIds_[i])];
    const int newX = later.gridX - node.gridX;
    const int newY = later.gridY - node.gridY;
    if (newX != oldX || newY != oldY) waypoints.push_back(node.worldPosition);
    oldX = newX;
    oldY = newY;
  }
  std::reverse(waypoints.begin(), waypoints.end());
}

}  // namespace Brawler::ArtificialIntelligence::Path
