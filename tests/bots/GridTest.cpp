// The grid: its size, the node under a point, walkability and penalties from the physics world,
// the blur, the refused sizes and the node triggers.
#include <gtest/gtest.h>

#include <algorithm>

#include "bots/NodeTrigger.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/bots/GridFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Path::Grid;
using ArtificialIntelligence::Path::Node;
using ArtificialIntelligence::Path::NodeTrigger;

struct SizeCase {
  engine::Vector2 worldSize;
  float nodeRadius;
  int sizeX, sizeY;
};

class GridSizeTest : public GridTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GridSizeTest, NodeCountsRoundHalfToEven) {
  const SizeCase c = GetParam();
  MakeGrid(c.worldSize, c.nodeRadius);
  EXPECT_EQ(grid->gridSizeX, c.sizeX);
  EXPECT_EQ(grid->gridSizeY, c.sizeY);
  EXPECT_EQ(grid->MaxSize(), c.sizeX * c.sizeY);
  EXPECT_FLOAT_EQ(grid->nodeDiameter, 2 * c.nodeRadius);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GridSizeTest,
                         ::testing::Values(SizeCase{{10, 6}, 0.5f, 10, 6},   // whole numbers
                                           SizeCase{{9, 7}, 1.0f, 4, 4},     // 4.5 -> 4, 3.5 -> 4
                                           SizeCase{{11, 10}, 1.0f, 6, 5},   // 5.5 -> 6, 5 -> 5
                                           SizeCase{{36, 20}, 0.5f, 36, 20}  // an arena
                                           ));

TEST_F(GridTest, NodeCentresStartHalfANodeInFromTheBottomLeftCorner) {
  MakeGrid({10, 6}, 0.5f, {}, {2, 1});
  EXPECT_EQ(grid->At(0, 0).worldPosition, (engine::Vector2{-2.5f, -1.5f}));
  EXPECT_EQ(grid->At(9, 5).worldPosition, (engine::Vector2{6.5f, 3.5f}));
  EXPECT_EQ(grid->At(3, 2).gridX, 3);
  EXPECT_EQ(grid->At(3, 2).gridY, 2);
}

struct LookupCase {
  engine::Vector2 point;
  int x, y;
};

class NodeLookupTest : public GridTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(NodeLookupTest, FindsTheNodeUnderAPoint) {
  // A 10 x 6 grid of 1 m nodes centred on the origin.
  MakeGrid({10, 6}, 0.5f);
  const LookupCase c = GetParam();
  const Node* node = grid->NodeFromWorldPoint(c.point);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->gridX, c.x) << c.point.x << "," << c.point.y;
  EXPECT_EQ(node->gridY, c.y) << c.point.x << "," << c.point.y;
}

INSTANTIATE_TEST_SUITE_P(Points, NodeLookupTest,
                         ::testing::Values(LookupCase{{0, 0}, 4, 2},          // 4.5 -> 4, 2.5 -> 2
                                           LookupCase{{-5, -3}, 0, 0},        // the corner
                                           LookupCase{{4.9f, 2.9f}, 9, 5},    // 8.91 -> 9, 4.92 -> 5
                                           LookupCase{{1.2f, -1.0f}, 6, 2},   // 5.58 -> 6, 1.67 -> 2
                                           LookupCase{{100, 100}, 9, 5},      // outside: the edge
                                           LookupCase{{-100, 0.5f}, 0, 3}));  // 2.92 -> 3

TEST_F(GridTest, SizesThatCanNotMakeAGridAreRefusedWithAnError) {
  struct Refused {
    engine::Vector2 size;
    float radius;
  };
  for (const Refused& c : {Refused{{10, 6}, 0.0f}, Refused{{10, 6}, -1.0f}, Refused{{3, 10}, 0.5f},
                           Refused{{10, 3.4f}, 0.5f}, Refused{{0, 0}, 0.5f}}) {
    engine::LogCapture log;
    MakeGrid(c.size, c.radius);
    EXPECT_FALSE(grid->IsBuilt()) << c.size.x << " x " << c.size.y << " r " << c.radius;
    EXPECT_TRUE(log.Contains("no grid is built")) << log.text();
    EXPECT_EQ(grid->NodeFromWorldPoint({0, 0}), nullptr);
    std::vector<engine::Vector2> path;
    EXPECT_FALSE(pathfinding->FindPath({0, 0}, {3, 0}, path));
  }
  MakeGrid({4, 4}, 0.5f);  // the smallest grid the blur can read
  EXPECT_TRUE(grid->IsBuilt());
}

TEST_F(GridTest, ObstaclesMakeNodesUnwalkableAndAddTheirProximityPenaltyBeforeTheBlur) {
  // A wall one node wide at x = 0 (node column 5 of 10) across the bottom three rows.
  Box({0.5f, -1.5f}, {0.8f, 2.8f});
  Grid* g = MakeGrid({10, 6}, 0.5f, [](Grid& grid) { grid.obstacleProximityPenalty = 49; });
  for (int y = 0; y < 6; ++y) EXPECT_EQ(g->At(5, y).walkable, y >= 3) << "row " << y;
  EXPECT_TRUE(g->At(4, 0).walkable);
  // Beside the wall's foot the clamped window reads row 0 four times and rows 1 and 2 once: 6 x 49 / 49.
  EXPECT_EQ(g->At(4, 0).movementPenalty, 6);
  // At the top only row 2 of the wall is in the window: 49 / 49.
  EXPECT_EQ(g->At(4, 5).movementPenalty, 1);
  EXPECT_EQ(g->At(0, 5).movementPenalty, 0);
}

TEST_F(GridTest, EveryNodeIsWalkableExactlyWhenNoObstacleOverlapsItsCircle) {
  // Obstacles whose boxes meet node circles their shapes miss (a turned box, a ball, a slanted edge),
  // one whose skin reaches a node it does not touch, one outside the grid reaching in, a trigger and
  // another layer: the grid asks the physics only near obstacles, and each answer is the one a
  // circle query of the node gives.
  Box({-2.0f, -1.0f}, {1.2f, 0.4f})->transform()->setRotation(40.0f);
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  ball->setLayer(kGroundLayer);
  ball->transform()->setPosition({1.3f, 1.3f});
  ball->AddComponent<engine::CircleCollider2D>()->setRadius(0.45f);
  engine::GameObject* slope = engine::GameObject::Create("Slope");
  slope->setLayer(kGroundLayer);
  slope->AddComponent<engine::EdgeCollider2D>()->setPoints({{2.2f, -2.9f}, {4.9f, -0.4f}});
  Box({-4.0f, 1.495f}, {1.0f, 1.0f});  // its top 0.005 below a row of node circles, inside the skin
  Box({-6.0f, 0.0f}, {2.3f, 1.0f});    // from outside the grid into its first column
  Box({0.0f, 2.5f}, {1.0f, 1.0f})->GetComponent<engine::BoxCollider2D>()->setIsTrigger(true);
  Box({3.0f, 2.5f}, {1.0f, 1.0f}, kObstacleLayer);
  Grid* g = MakeGrid({10, 6}, 0.5f);
  ASSERT_TRUE(g->IsBuilt());
  engine::Physics2D::setQueriesHitTriggers(false);
  int blocked = 0;
  for (const Node& node : g->nodes) {
    const bool free = engine::Physics2D::OverlapCircle(node.worldPosition, 0.5f, 1 << kGroundLayer) == nullptr;
    EXPECT_EQ(node.walkable, free) << "node " << node.gridX << " " << node.gridY;
    blocked += free ? 0 : 1;
  }
  engine::Physics2D::setQueriesHitTriggers(true);
  EXPECT_GT(blocked, 5);  // the obstacles do block nodes: the comparison is not between empty grids
}

TEST_F(GridTest, TheGroundLayerUnderANodeGivesItsRegionPenalty) {
  // A trigger-free zone of the "mud" layer on the left half; the region table holds it.
  Box({-2.5f, 0}, {5, 6}, kObstacleLayer);
  Grid* g = MakeGrid({10, 6}, 0.5f, [](Grid& grid) { grid.walkableRegions.push_back({1 << kObstacleLayer, 49}); });
  ASSERT_EQ(g->walkableRegionsDictionary.size(), 1u);
  EXPECT_EQ(g->walkableRegionsDictionary[0].first, kObstacleLayer);
  EXPECT_EQ(g->walkableMask.value, 1 << kObstacleLayer);
  EXPECT_EQ(g->At(0, 3).movementPenalty, 49);  // deep inside: the blur keeps it
  EXPECT_EQ(g->At(9, 3).movementPenalty, 0);
  EXPECT_TRUE(g->At(0, 3).walkable);
}

TEST_F(GridTest, BlurSpreadsOnePenaltyOverItsWindowWithClampedEdges) {
  Grid* g = MakeGrid({4, 4}, 0.5f);
  for (Node& n : g->nodes) n.movementPenalty = 0;
  g->At(0, 0).movementPenalty = 10;
  g->BlurPenaltyMap(3);
  // Clamped samples read the corner (4 - x) * (4 - y) times out of 49.
  const int expected[4][4] = {{3, 2, 2, 1}, {2, 2, 1, 1}, {2, 1, 1, 0}, {1, 1, 0, 0}};
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(g->At(x, y).movementPenalty, expected[x][y]) << x << "," << y;
  // The range widens from the second row on only.
  EXPECT_EQ(g->penaltyMax, 2);
  EXPECT_EQ(g->penaltyMin, 0);
}

TEST_F(GridTest, BlurOfAnEvenFieldKeepsIt) {
  Grid* g = MakeGrid({12, 5}, 0.5f);
  for (Node& n : g->nodes) n.movementPenalty = 7;
  g->BlurPenaltyMap(3);
  for (const Node& n : g->nodes) EXPECT_EQ(n.movementPenalty, 7);
}

TEST_F(GridTest, NeighboursComeLeftColumnFirstBottomToTop) {
  Grid* g = MakeGrid({10, 6}, 0.5f);
  auto order = [](const std::vector<Node*>& list) {
    std::vector<std::pair<int, int>> out;
    for (const Node* n : list) out.emplace_back(n->gridX, n->gridY);
    return out;
  };
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(order(g->GetNeighbours(g->At(3, 3))), (P{{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}));
  EXPECT_EQ(order(g->GetNeighbours(g->At(0, 0))), (P{{0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(order(g->GetNeighbours(g->At(9, 5))), (P{{8, 4}, {8, 5}, {9, 4}}));
}

TEST_F(GridTest, DistanceCountsFourteenPerDiagonalAndTenPerStraightStep) {
  Grid* g = MakeGrid({10, 6}, 0.5f);
  EXPECT_EQ(Grid::GetDistance(g->At(0, 0), g->At(0, 0)), 0);
  EXPECT_EQ(Grid::GetDistance(g->At(0, 0), g->At(1, 1)), 14);
  EXPECT_EQ(Grid::GetDistance(g->At(0, 0), g->At(5, 2)), 2 * 14 + 3 * 10);
  EXPECT_EQ(Grid::GetDistance(g->At(9, 0), g->At(0, 5)), 5 * 14 + 4 * 10);
}

TEST_F(GridTest, AGridThatIsNotAskedForStaysEmptyAndSwitchesItselfOff) {
  engine::GameObject* go = engine::GameObject::Create("A*");
  go->SetActive(false);
  auto* g = go->AddComponent<Grid>();
  g->gridWorldSize = {10, 6};
  go->SetActive(true);
  engine.Frame(0.02f);
  EXPECT_FALSE(g->IsBuilt());
  EXPECT_FALSE(go->activeSelf());
}

class NodeTriggerTest : public GridTest {
 protected:
  /// A falling-free dynamic crate of the obstacle layer.
  engine::GameObject* Crate(engine::Vector2 at) {
    engine::GameObject* go = Box(at, {0.3f, 0.3f}, kObstacleLayer);
    go->AddComponent<engine::Rigidbody2D>()->setGravityScale(0);
    return go;
  }
  void MakeTriggeredGrid() {
    engine::PhysicsWorld::Find()->IgnoreLayerCollision(kObstacleLayer, kObstacleLayer, true);
    MakeGrid({6, 6}, 0.5f, [](Grid& g) {
      g.regenerateGrid = true;
      g.triggerLayers = 1 << kObstacleLayer;
    });
  }
};

TEST_F(NodeTriggerTest, TheTriggersAreMadeOncePerNodeAndLinkedToTheirNodes) {
  MakeTriggeredGrid();
  ASSERT_EQ(grid->nodeTriggers.size(), 36u);
  EXPECT_FALSE(grid->regenerateGrid);
  ASSERT_TRUE(grid->HolderForNodeTriggers);
  EXPECT_EQ(grid->HolderForNodeTriggers->gameObject()->name(), "A_Star Triggers");
  const NodeTrigger* trigger = grid->nodeTriggers[8].get();
  EXPECT_EQ(trigger->gameObject()->name(), "Node Trigger (1 2)");
  EXPECT_EQ(trigger->node, &grid->At(1, 2));
  EXPECT_EQ(trigger->grid, grid);
}

TEST_F(NodeTriggerTest, ANodeUnderTwoObstaclesIsFreedOnlyWhenTheLastLeaves) {
  MakeTriggeredGrid();
  const Node& node = grid->At(2, 2);  // centre (-0.5, -0.5)
  engine::GameObject* first = Crate({-0.55f, -0.5f});
  engine::GameObject* second = Crate({-0.45f, -0.5f});
  engine.RunFrames(2, 0.02f);
  EXPECT_FALSE(node.walkable);
  engine::Object::Destroy(first);
  engine.RunFrames(2, 0.02f);
  EXPECT_FALSE(node.walkable) << "one obstacle still lies on the node";
  second->transform()->setPosition({2.5f, 2.5f});
  engine.RunFrames(2, 0.02f);
  EXPECT_TRUE(node.walkable);
  EXPECT_FALSE(grid->At(5, 5).walkable);
}

TEST_F(NodeTriggerTest, ACratePushedAcrossTheNodesBlocksThemWhileOnThemEvenAsleepAndFreesThemWhenItBreaks) {
  MakeTriggeredGrid();
  // The grid's 6 x 6 nodes of radius 0.5 span -3..3; the crate (0.3 wide) slides along the middle
  // of row 2 (y -1..0).
  engine::GameObject* crate = Crate({-2.5f, -0.5f});
  auto* body = crate->GetComponent<engine::Rigidbody2D>();
  body->setVelocity({2.5f, 0.0f});
  auto blocked = [&] {
    std::string row;
    for (int x = 0; x < 6; ++x) row += grid->At(x, 2).walkable ? '.' : '#';
    return row;
  };
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(blocked(), "#.....");
  EXPECT_TRUE(grid->At(0, 3).walkable && grid->At(0, 1).walkable) << "only its own row";
  engine.RunFrames(28, 0.02f);  // 1.4 further, at x = -1 (from -1.15 to -0.85)
  EXPECT_EQ(blocked(), ".##...") << "the node it left is free again";
  body->setVelocity({0.0f, 0.0f});
  body->Sleep();
  engine.RunFrames(10, 0.02f);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(blocked(), ".##...") << "a sleeping crate still blocks";
  engine::Object::Destroy(crate);
  engine.RunFrames(1, 0.02f);
  EXPECT_EQ(blocked(), "......");
}

TEST_F(NodeTriggerTest, TriggersAndOtherLayersDoNotBlock) {
  MakeTriggeredGrid();
  engine::GameObject* ghost = Crate({-0.5f, -0.5f});
  ghost->GetComponent<engine::BoxCollider2D>()->setIsTrigger(true);
  engine::GameObject* other = Box({0.5f, 0.5f}, {0.3f, 0.3f}, kGroundLayer + 1);
  other->AddComponent<engine::Rigidbody2D>()->setGravityScale(0);
  engine.RunFrames(2, 0.02f);
  EXPECT_TRUE(grid->At(2, 2).walkable);
  EXPECT_TRUE(grid->At(3, 3).walkable);
}

TEST_F(NodeTriggerTest, AnObstacleLayerThePhysicsSettingsKeepFromTheTriggersIsAnError) {
  const int triggerLayer = std::max(0, engine::LayerMask::NameToLayer(Grid::kTriggerLayerName));
  engine::PhysicsWorld::Find()->IgnoreLayerCollision(triggerLayer, kObstacleLayer, true);
  engine::LogCapture log;
  MakeTriggeredGrid();
  EXPECT_TRUE(log.Contains("can never block a node")) << log.text();
  Crate({-0.5f, -0.5f});
  engine.RunFrames(2, 0.02f);
  EXPECT_TRUE(grid->At(2, 2).walkable) << "the settings keep the crate from the trigger";
}

}  // namespace
}  // namespace Brawler::Testing
