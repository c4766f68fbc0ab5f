#include "bots/Grid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "bots/NodeTrigger.h"
#include "foundation/StaticSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::ArtificialIntelligence::Path {

namespace {

/// Rounds half to even, as the grid's sizes and blurred penalties do.
int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

/// Queries skip trigger colliders while this lives.
class TriggersExcluded {
 public:
  TriggersExcluded() : before_(engine::Physics2D::queriesHitTriggers()) {
    engine::Physics2D::setQueriesHitTriggers(false);
  }
  ~TriggersExcluded() { engine::Physics2D::setQueriesHitTriggers(before_); }

 private:
  bool before_;
};

/// How far past a collider's box its shapes may reach for the physics' overlap test (polygons and
/// edges carry a skin of 0.01 beyond their box), with room to spare.
constexpr float kObstacleBoxMargin = 0.05f;

/// The boxes of the obstacles (solid colliders of `mask`) that meet the area from `lo` to `hi`, each
/// widened by kObstacleBoxMargin. Call it with triggers excluded from queries.
std::vector<std::pair<engine::Vector2, engine::Vector2>> ObstacleBoxes(engine::Vector2 lo, engine::Vector2 hi,
                                                                       int mask) {
  std::vector<std::pair<engine::Vector2, engine::Vector2>> boxes;
  const engine::Vector2 margin{kObstacleBoxMargin, kObstacleBoxMargin};
  const engine::Vector2 size = hi - lo + margin * 4.0f;  // twice the margin on each side
  for (const engine::Collider2D* c : engine::Physics2D::OverlapBoxAll((lo + hi) * 0.5f, size, 0, mask)) {
    const engine::Bounds b = c->bounds();
    boxes.emplace_back(b.min() - margin, b.max() + margin);
  }
  return boxes;
}

/// Whether the circle's box meets one of the boxes: a circle that meets none overlaps no obstacle.
bool MeetsAny(const std::vector<std::pair<engine::Vector2, engine::Vector2>>& boxes, engine::Vector2 centre,
              float radius) {
  for (const auto& [lo, hi] : boxes)
    if (centre.x + radius >= lo.x && centre.x - radius <= hi.x && centre.y + radius >= lo.y &&
        centre.y - radius <= hi.y)
      return true;
  return false;
}

}  // namespace

void Grid::Awake() {
  if (isOverrideStaticSettings) StaticSettings::IsThisGameThisBot = true;
  if (!StaticSettings::IsThisGameThisBot) return;
  if (regenerateGrid) {
    regenerateGrid = false;
    CreateNodeTriggers();
  }
  CreateGrid();
}

void Grid::Start() { gameObject()->SetActive(StaticSettings::IsThisGameThisBot); }

bool Grid::ComputeSizes() {
  gridSizeX = gridSizeY = 0;
  nodeDiameter = nodeRadius * 2;
  if (!(nodeRadius > 0) || !std::isfinite(nodeRadius)) {
    engine::Log::Error("Grid " + gameObject()->name() + ": the node radius must be above 0; no grid is built");
    return false;
  }
  const int sizeX = RoundToInt(gridWorldSize.x / nodeDiameter);
  const int sizeY = RoundToInt(gridWorldSize.y / nodeDiameter);
  if (sizeX < kMinNodesPerAxis || sizeY < kMinNodesPerAxis) {
    engine::Log::Error("Grid " + gameObject()->name() + ": " + std::to_string(sizeX) + " x " + std::to_string(sizeY) +
                       " nodes is too small; each axis needs at least " + std::to_string(kMinNodesPerAxis) +
                       "; no grid is built");
    return false;
  }
  gridSizeX = sizeX;
  gridSizeY = sizeY;
  walkableMask = 0;
  walkableRegionsDictionary.clear();
  for (const TerrainType& region : walkableRegions) {
    walkableMask = walkableMask.value | region.terrainMask.value;
    const auto bits = static_cast<unsigned>(region.terrainMask.value);
    if (bits == 0) continue;
    const int layer = static_cast<int>(std::floor(std::log2(static_cast<double>(bits))));
    walkableRegionsDictionary.emplace_back(layer, region.terrainPenalty);
  }
  return true;
}

int Grid::RegionPenaltyAt(engine::Vector2 point) const {
  if (walkableRegionsDictionary.empty()) return 0;
  const engine::Collider2D* ground = engine::Physics2D::OverlapPoint(point, walkableMask);
  if (!ground) return 0;
  const int layer = ground->gameObject()->layer();
  for (const auto& [regionLayer, penalty] : walkableRegionsDictionary)
    if (regionLayer == layer) return penalty;
  return 0;
}

void Grid::CreateGrid() {
  // The triggers point into the node list: they are linked again below, or left without a node.
  for (const auto& trigger : nodeTriggers)
    if (trigger) trigger->node = nullptr;
  nodes.clear();
  if (!ComputeSizes()) return;
  const engine::Vector2 origin = transform()->position();
  const engine::Vector2 bottomLeft = origin - gridWorldSize * 0.5f;
  nodes.reserve(static_cast<size_t>(MaxSize()));
  {
    TriggersExcluded noTriggers;
    // Most of an arena is open air: the physics is asked about a node only when its circle's box
    // meets the box of an obstacle near the grid (the answers are the same, the queries far fewer).
    const engine::Vector2 topRight = bottomLeft + engine::Vector2{gridSizeX * nodeDiameter, gridSizeY * nodeDiameter};
    const auto obstacles = ObstacleBoxes(bottomLeft, topRight, unwalkableMask);
    for (int x = 0; x < gridSizeX; ++x) {
      for (int y = 0; y < gridSizeY; ++y) {
        const engine::Vector2 centre =
            bottomLeft + engine::Vector2{x * nodeDiameter + nodeRadius, y * nodeDiameter + nodeRadius};
        const bool walkable = !MeetsAny(obstacles, centre, nodeRadius) ||
                              engine::Physics2D::OverlapCircle(centre, nodeRadius, unwalkableMask) == nullptr;
        int penalty = RegionPenaltyAt(centre);
        if (!walkable) penalty += obstacleProximityPenalty;
        nodes.emplace_back(walkable, centre, x, y, penalty);
      }
    }
  }
  LinkNodeTriggers();
  BlurPenaltyMap(kBlurSize);
}

void Grid::LinkNodeTriggers() {
  if (nodeTriggers.empty()) return;
  std::map<std::pair<float, float>, NodeTrigger*> byPosition;
  for (const auto& trigger : nodeTriggers) {
    if (!trigger) continue;
    const engine::Vector2 p = trigger->transform()->position();
    byPosition.emplace(std::make_pair(p.x, p.y), trigger.get());
  }
  for (Node& node : nodes) {
    auto it = byPosition.find({node.worldPosition.x, node.worldPosition.y});
    if (it == byPosition.end()) continue;
    it->second->node = &node;
    it->second->grid = this;
  }
}

void Grid::BlurPenaltyMap(int blurSize) {
  if (gridSizeX < 1 || gridSizeY < 1 || nodes.size() != static_cast<size_t>(MaxSize())) return;
  const int kernelSize = blurSize * 2 + 1;
  const int kernelExtents = (kernelSize - 1) / 2;
  const float area = static_cast<float>(kernelSize * kernelSize);
  // Sample indices are clamped into the grid, so no window reads past an edge.
  auto clampX = [&](int i) { return std::clamp(i, 0, gridSizeX - 1); };
  auto clampY = [&](int i) { return std::clamp(i, 0, gridSizeY - 1); };
  std::vector<int> horizontal(nodes.size(), 0);
  auto H = [&](int x, int y) -> int& { return horizontal[static_cast<size_t>(x * gridSizeY + y)]; };

  for (int y = 0; y < gridSizeY; ++y) {
    for (int k = -kernelExtents; k <= kernelExtents; ++k) H(0, y) += At(clampX(k), y).movementPenalty;
    for (int x = 1; x < gridSizeX; ++x) {
      const int removeIndex = clampX(x - kernelExtents - 1);
      const int addIndex = clampX(x + kernelExtents);
      H(x, y) = H(x - 1, y) - At(removeIndex, y).movementPenalty + At(addIndex, y).movementPenalty;
    }
  }
  for (int x = 0; x < gridSizeX; ++x) {
    int vertical = 0;
    for (int k = -kernelExtents; k <= kernelExtents; ++k) vertical += H(x, clampY(k));
    At(x, 0).movementPenalty = RoundToInt(static_cast<float>(vertical) / area);
    for (int y = 1; y < gridSizeY; ++y) {
      const int removeIndex = clampY(y - kernelExtents - 1);
      const int addIndex = clampY(y + kernelExtents);
      vertical = vertical - H(x, removeIndex) + H(x, addIndex);
      const int blurred = RoundToInt(static_cast<float>(vertical) / area);
      At(x, y).movementPenalty = blurred;
      penaltyMax = std::max(penaltyMax, blurred);
      penaltyMin = std::min(penaltyMin, blurred);
    }
  }
}

Node* Grid::NodeFromWorldPoint(engine::Vector2 worldPoint) {
  if (nodes.empty()) return nullptr;
  const engine::Vector2 p = worldPoint - transform()->position();
  const float px = std::clamp((p.x + gridWorldSize.x / 2) / gridWorldSize.x, 0.0f, 1.0f);
  const float py = std::clamp((p.y + gridWorldSize.y / 2) / gridWorldSize.y, 0.0f, 1.0f);
  // A point that is not a number falls onto the first node rather than off the grid.
  const int x = std::clamp(RoundToInt((gridSizeX - 1) * (std::isnan(px) ? 0.0f : px)), 0, gridSizeX - 1);
  const int y = std::clamp(RoundToInt((gridSizeY - 1) * (std::isnan(py) ? 0.0f : py)), 0, gridSizeY - 1);
  return &At(x, y);
}

Node* Grid::NearestWalkableNode(const Node& node, engine::Vector2 point) {
  Node* best = nullptr;
  float bestToNode = 0, bestToPoint = 0;
  for (Node& candidate : nodes) {
    if (!candidate.walkable) continue;
    const float toNode = (candidate.worldPosition - node.worldPosition).sqrMagnitude();
    const float toPoint = (candidate.worldPosition - point).sqrMagnitude();
    if (!best || toNode < bestToNode || (toNode == bestToNode && toPoint < bestToPoint)) {
      best = &candidate;
      bestToNode = toNode;
      bestToPoint = toPoint;
    }
  }
  return best;
}

std::vector<Node*> Grid::GetNeighbours(const Node& node) {
  std::vector<Node*> neighbours;
  neighbours.reserve(8);
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int x = node.gridX + dx, y = node.gridY + dy;
      if (x >= 0 && x < gridSizeX && y >= 0 && y < gridSizeY) neighbours.push_back(&At(x, y));
    }
  }
  return neighbours;
}

void Grid::CreateNodeTriggers() {
  if (!ComputeSizes()) return;
  nodeTriggers.clear();
  if (engine::Transform* old = HolderForNodeTriggers.get()) old->gameObject()->setName(kOldTriggerHolderName);
  const int triggerLayer = std::max(0, engine::LayerMask::NameToLayer(kTriggerLayerName));
  engine::GameObject* holder = engine::GameObject::Create(kTriggerHolderName, transform());
  holder->transform()->setLocalPosition({0, 0});
  holder->transform()->setLocalRotation(0);
  holder->transform()->setLocalScale({1, 1});
  holder->setLayer(triggerLayer);
  // The triggers never move, so they are the colliders of one static body on the holder rather than
  // a kinematic body each: both meet only moving (dynamic) bodies, so they meet the same obstacles,
  // and the world steps hundreds of bodies fewer. The world keeps them beside Box2D's broad phase
  // (Rigidbody2D::keepTriggersAside): hundreds of boxes that only a few crates meet.
  auto* body = holder->AddComponent<engine::Rigidbody2D>();
  body->setBodyType(engine::RigidbodyType2D::Static);
  body->setKeepTriggersAside(true);
  HolderForNodeTriggers = holder->transform();
  // The physics settings let the trigger layer meet only the obstacle layers, so that fighters,
  // bullets and guns make no trigger contacts with hundreds of boxes; a layer of `triggerLayers`
  // the settings keep apart would never block a node.
  for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer)
    if (engine::LayerMask::Contains(triggerLayers, layer) &&
        engine::Physics2D::GetIgnoreLayerCollision(triggerLayer, layer))
      engine::Log::Error("Grid: the physics settings keep the layer \"" + engine::LayerMask::LayerToName(layer) +
                         "\" of triggerLayers apart from the node triggers' layer: it can never block a node");
  const engine::Vector2 bottomLeft = transform()->position() - gridWorldSize * 0.5f;
  for (int x = 0; x < gridSizeX; ++x) {
    for (int y = 0; y < gridSizeY; ++y) {
      const engine::Vector2 centre =
          bottomLeft + engine::Vector2{x * nodeDiameter + nodeRadius, y * nodeDiameter + nodeRadius};
      engine::GameObject* go = engine::GameObject::Create(
          "Node Trigger (" + std::to_string(x) + " " + std::to_string(y) + ")", holder->transform());
      go->setLayer(triggerLayer);
      go->transform()->setPosition(centre);
      auto* box = go->AddComponent<engine::BoxCollider2D>();
      box->setSize({nodeDiameter, nodeDiameter});
      box->setIsTrigger(true);
      auto* trigger = go->AddComponent<NodeTrigger>();
      trigger->grid = this;
      nodeTriggers.emplace_back(trigger);
    }
  }
}

}  // namespace Brawler::ArtificialIntelligence::Path
