#pragma once
// The level's path-finding grid: square nodes laid over the arena, each walkable unless an obstacle
// overlaps it, with a movement penalty from the ground layer it lies on and from nearby obstacles,
// blurred so that paths keep clear of walls. Node triggers (one small trigger box per node, all on one
// static body) block a node while a solid obstacle overlaps it, so moving parts change walkability at
// run time.
#include <string>
#include <vector>

#include "bots/Node.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/MathJson.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Transform;
}

namespace Brawler::ArtificialIntelligence::Path {

class NodeTrigger;

/// A ground layer's extra cost for walking over it.
struct TerrainType {
  engine::LayerMask terrainMask;
  int terrainPenalty = 0;
  template <class V>
  void Fields(V& v) {
    v("terrainMask", terrainMask);
    v("terrainPenalty", terrainPenalty);
  }
};

class Grid : public engine::Component {
 public:
  /// The blur's half-width in nodes; each axis needs at least blurSize + 1 nodes.
  static constexpr int kBlurSize = 3;
  static constexpr int kMinNodesPerAxis = kBlurSize + 1;
  static constexpr const char* kTriggerHolderName = "A_Star Triggers";
  static constexpr const char* kOldTriggerHolderName = "Old! Please Delete this!";
  static constexpr const char* kTriggerLayerName = "NodeTrigger";

  bool isOverrideStaticSettings = false;
  bool displayGridGizmos = false;
  engine::LayerMask unwalkableMask;
  engine::Vector2 gridWorldSize;
  float nodeRadius = 0.5f;
  std::vector<TerrainType> walkableRegions;
  int obstacleProximityPenalty = 10;
  /// Layer number to penalty, built at wake.
  std::vector<std::pair<int, int>> walkableRegionsDictionary;
  engine::LayerMask walkableMask;
  /// The nodes, column by column: node [x, y] is nodes[x * gridSizeY + y].
  std::vector<Node> nodes;
  std::vector<engine::Ref<NodeTrigger>> nodeTriggers;
  /// Rebuilds the trigger children when the grid wakes (then clears itself).
  bool regenerateGrid = false;
  engine::Ref<engine::Transform> HolderForNodeTriggers;
  engine::LayerMask triggerLayers;
  float nodeDiameter = 0;
  int gridSizeX = 0, gridSizeY = 0;
  int penaltyMin = 2147483647, penaltyMax = -2147483647 - 1;

  template <class V>
  void Fields(V& v) {
    v("isOverrideStaticSettings", isOverrideStaticSettings);
    v("displayGridGizmos", displayGridGizmos);
    v("unwalkableMask", unwalkableMask);
    v("gridWorldSize", gridWorldSize);
    v("nodeRadius", nodeRadius);
    v("walkableRegions", walkableRegions);
    v("obstacleProximityPenalty", obstacleProximityPenalty);
    v("regenerateGrid", regenerateGrid);
    v("triggerLayers", triggerLayers);
  }

  void Awake() override;
  void Start() override;

  int MaxSize() const { return gridSizeX * gridSizeY; }
  /// Whether the grid holds nodes (a refused size leaves it empty).
  bool IsBuilt() const { return !nodes.empty(); }
  Node& At(int x, int y) { return nodes[static_cast<size_t>(x * gridSizeY + y)]; }
  const Node& At(int x, int y) const { return nodes[static_cast<size_t>(x * gridSizeY + y)]; }

  /// Node sizes and the region table from the designer values; false (with a logged error) when the
  /// values can not make a grid: a node radius that is not positive, or fewer than four nodes on an axis.
  bool ComputeSizes();
  /// Lays the nodes out and reads walkability and penalties from the physics world, then blurs.
  void CreateGrid();
  /// The editor step: replaces the trigger children with one box trigger per node.
  void CreateNodeTriggers();
  /// Box blur of the penalties over a square of 2 * blurSize + 1 nodes.
  void BlurPenaltyMap(int blurSize);

  /// The node under a world point; points outside the covered area fall onto the edge nodes.
  /// None when the grid holds no nodes.
  Node* NodeFromWorldPoint(engine::Vector2 worldPoint);
  /// The walkable node nearest to `node` (by the distance between centres, then to `point`; the
  /// first in building order on a tie), for a point that lies inside an obstacle. None when no node
  /// is walkable.
  Node* NearestWalkableNode(const Node& node, engine::Vector2 point);
  /// The up to eight nodes around `node`, left column first, bottom to top.
  std::vector<Node*> GetNeighbours(const Node& node);

  /// The move cost between two nodes: 14 per diagonal step, 10 per straight one.
  static int GetDistance(const Node& a, const Node& b) {
    const int dx = a.gridX > b.gridX ? a.gridX - b.gridX : b.gridX - a.gridX;
    const int dy = a.gridY > b.gridY ? a.gridY - b.gridY : b.gridY - a.gridY;
    return dx < dy ? 14 * dx + 10 * (dy - dx) : 14 * dy + 10 * (dx - dy);
  }

 private:
  int RegionPenaltyAt(engine::Vector2 point) const;
  void LinkNodeTriggers();
};

}  // namespace Brawler::ArtificialIntelligence::Path
