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
  startNode->parent = startNode;

  const size_t count = static_cast<size_t>(g->MaxSize());
  if (closedStamp_.size() != count) {
    closedStamp_.assign(count, 0);
    searchNumber_ = 0;
  }
  if (++searchNumber_ == 0) {  // the stamps wrapped: start them afresh
    std::fill(closedStamp_.begin(), closedStamp_.end(), 0);
    searchNumber_ = 1;
  }
  const int sizeX = g->gridSizeX, sizeY = g->gridSizeY;
  auto closedSlot = [&](const Node& n) -> std::uint32_t& {
    return closedStamp_[static_cast<size_t>(n.gridX * sizeY + n.gridY)];
  };

  Heap<Node> openSet(g->MaxSize());
  openSet.Add(startNode);
  bool success = false;
  while (openSet.Count() > 0) {
    Node* current = openSet.RemoveFirst();
    closedSlot(*current) = searchNumber_;
    ++lastClosed_;
    if (current == targetNode) {
      success = true;
      break;
    }
    // The neighbours in the grid's order: left column first, bottom to top.
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = current->gridX + dx;
      if (x < 0 || x >= sizeX) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const int y = current->gridY + dy;
        if (y < 0 || y >= sizeY) continue;
        Node& neighbour = g->At(x, y);
        if (!neighbour.walkable || closedSlot(neighbour) == searchNumber_) continue;
        const int newCost = current->gCost + Grid::GetDistance(*current, neighbour) + neighbour.movementPenalty;
        const bool open = openSet.Contains(&neighbour);
        if (newCost < neighbour.gCost || !open) {
          neighbour.gCost = newCost;
          neighbour.hCost = Grid::GetDistance(neighbour, *targetNode);
          neighbour.parent = current;
          if (!open) openSet.Add(&neighbour);
          else openSet.UpdateItem(&neighbour);
        }
      }
    }
  }
  if (!success) return false;
  waypoints = RetracePath(*startNode, *targetNode);
  // An end in the start's node or next to it: the end node itself is the one step to take, so a
  // bot beside its target still walks into it (and punches) instead of standing still.
  if (waypoints.empty()) waypoints.push_back(targetNode->worldPosition);
  return true;
}

std::vector<engine::Vector2> Pathfinding::RetracePath(const Node& startNode, const Node& endNode) const {
  std::vector<const Node*> path;
  const Node* current = &endNode;
  while (current != &startNode && current) {
    path.push_back(current);
    if (current->parent == current) break;  // a start of an earlier search: never loop
    current = current->parent;
  }
  // Keep the nodes where the direction changes; the list runs from the end node backwards.
  std::vector<engine::Vector2> waypoints;
  int oldX = 0, oldY = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    const int newX = path[i - 1]->gridX - path[i]->gridX;
    const int newY = path[i - 1]->gridY - path[i]->gridY;
    if (newX != oldX || newY != oldY) waypoints.push_back(path[i]->worldPosition);
    oldX = newX;
    oldY = newY;
  }
  std::reverse(waypoints.begin(), waypoints.end());
  return waypoints;
}

}  // namespace Brawler::ArtificialIntelligence::Path
