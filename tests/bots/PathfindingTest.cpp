// A* on the grid, the simplified waypoints, the heap's order, the request queue, and the turn
// boundaries of a followed path.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bots/APath.h"
#include "bots/Heap.h"
#include "bots/Line.h"
#include "platform/core/Log.h"
#include "tests/bots/GridFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Path::APath;
using ArtificialIntelligence::Path::Grid;
using ArtificialIntelligence::Path::Heap;
using ArtificialIntelligence::Path::Line;
using ArtificialIntelligence::Path::Node;
using ArtificialIntelligence::Path::PathRequest;
using ArtificialIntelligence::Path::PathRequestManager;
using V = engine::Vector2;

/// The centre of node [x, y] of the test grid.
V At(int x, int y) { return {x - 4.5f, y - 2.5f}; }

class PathfindingTest : public GridTest {
 protected:
  /// A 10 x 6 grid of 1 m nodes whose node [x, y] has its centre at At(x, y).
  void SetUp() override {
    GridTest::SetUp();
    MakeGrid({10, 6}, 0.5f);
  }
  std::vector<V> Find(V from, V to, bool* ok = nullptr) {
    std::vector<V> path;
    const bool success = pathfinding->FindPath(from, to, path);
    if (ok) *ok = success;
    return path;
  }
};

struct RouteCase {
  std::pair<int, int> from, to;
  std::vector<std::pair<int, int>> waypoints;  // empty: no path
};

class RouteTest : public PathfindingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTest, WaypointsAreTheTurnsFromTheStartSideAndNeverTheEndNode) {
  const RouteCase c = GetParam();
  bool ok = false;
  const auto path = Find(At(c.from.first, c.from.second), At(c.to.first, c.to.second), &ok);
  std::vector<V> expected;
  for (auto [x, y] : c.waypoints) expected.push_back(At(x, y));
  EXPECT_EQ(path, expected);
  EXPECT_EQ(ok, !c.waypoints.empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteTest,
                         ::testing::Values(RouteCase{{0, 0}, {5, 0}, {{4, 0}}},  // straight: one point before the end
                                           RouteCase{{0, 0}, {3, 3}, {{2, 2}}},  // diagonal
                                           RouteCase{
                                               {1, 1}, {7, 3}, {{2, 2}, {6, 3}}},  // diagonal first, then straight
                                           RouteCase{{2, 2}, {2, 2}, {{2, 2}}},    // end is start: the end node alone
                                           RouteCase{{2, 2}, {3, 3}, {{3, 3}}},    // adjacent: the end node alone
                                           RouteCase{{9, 5}, {0, 0}, {{5, 1}, {1, 0}}}));  // diagonals, then straight

TEST_F(PathfindingTest, AWallIsWalkedAround) {
  for (int y = 0; y < 5; ++y) grid->At(5, y).walkable = false;
  bool ok = false;
  const auto around = Find(At(2, 0), At(8, 0), &ok);
  ASSERT_TRUE(ok);
  bool overTheTop = false;
  for (V p : around) overTheTop |= p.y >= At(0, 4).y - 0.01f;
  EXPECT_TRUE(overTheTop);
}

// A fighter leaning on a wall, or a point beyond the arena's edge, lies in a node the wall makes
// unwalkable: the path leads to the nearest open node instead of failing after searching everything.
struct BlockedEndCase {
  const char* what;
  std::vector<std::pair<int, int>> blocked;
  V from, to;
  std::vector<std::pair<int, int>> waypoints;
};

class BlockedEndTest : public PathfindingTest, public ::testing::WithParamInterface<BlockedEndCase> {};

TEST_P(BlockedEndTest, TheNearestWalkableNodeIsWalkedTo) {
  const BlockedEndCase& c = GetParam();
  for (auto [x, y] : c.blocked) grid->At(x, y).walkable = false;
  bool ok = false;
  const auto path = Find(c.from, c.to, &ok);
  std::vector<V> expected;
  for (auto [x, y] : c.waypoints) expected.push_back(At(x, y));
  EXPECT_TRUE(ok) << c.what;
  EXPECT_EQ(path, expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, BlockedEndTest,
    ::testing::Values(
        // The wall column 0; the target leans on it in row 1, the bot stands two nodes off.
        BlockedEndCase{
            "beside the wall", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, At(3, 1), At(0, 1), {{2, 1}}},
        // The same target with the bot one node from the nearest open node: that node alone.
        BlockedEndCase{"next to it", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, At(2, 1), At(0, 1), {{1, 1}}},
        // A step ten metres beyond the left edge falls onto the wall's node in the bot's row.
        BlockedEndCase{"beyond the edge",
                       {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}},
                       At(6, 2),
                       At(6, 2) - V{10, 0},
                       {{2, 2}}},
        // Of two open nodes as near as each other, the one nearer the point itself.
        BlockedEndCase{
            "in a block", {{5, 2}, {5, 3}, {4, 2}, {6, 2}, {5, 1}}, At(8, 1), At(5, 2) + V{0.4f, -0.1f}, {{7, 1}}}));

TEST_F(PathfindingTest, AnOpenNodeWalledOffFromTheStartIsNeverReached) {
  for (int y = 0; y < 6; ++y) grid->At(5, y).walkable = false;
  bool ok = true;
  EXPECT_TRUE(Find(At(2, 0), At(8, 0), &ok).empty());
  EXPECT_FALSE(ok);
  EXPECT_EQ(pathfinding->LastClosedCount(), 5 * 6) << "the whole reachable area is searched";
  // Nothing walkable at all: no search.
  for (Node& n : grid->nodes) n.walkable = false;
  EXPECT_TRUE(Find(At(2, 0), At(8, 0), &ok).empty());
  EXPECT_FALSE(ok);
}

TEST_F(PathfindingTest, PenaltiesBendThePathAwayFromCostlyNodes) {
  for (int x = 2; x <= 7; ++x) grid->At(x, 0).movementPenalty = 100;
  const auto path = Find(At(0, 0), At(9, 0));
  ASSERT_FALSE(path.empty());
  for (V p : path) {
    const bool onTheCostlyStretch = p.y == At(0, 0).y && p.x > At(1, 0).x && p.x < At(8, 0).x;
    EXPECT_FALSE(onTheCostlyStretch) << p.x;
  }
  bool leavesTheRow = false;
  for (V p : path) leavesTheRow |= p.y > At(0, 0).y;
  EXPECT_TRUE(leavesTheRow);
}

TEST_F(PathfindingTest, OutsidePointsSearchFromTheEdgeNodes) {
  bool ok = false;
  const auto path = Find({-50, -50}, {50, -50}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(path, (std::vector<V>{At(8, 0)}));
}

// The search keeps its per-node costs and its open set from one query to the next: each query,
// after whatever the one before it left and whatever changed on the grid, must find what a search
// that never ran before finds.
TEST_F(PathfindingTest, AQueryAfterOthersFindsWhatAFreshSearchFinds) {
  using ArtificialIntelligence::Path::Pathfinding;
  struct Step {
    const char* what;
    std::function<void()> change;
    V from, to;
  };
  auto column = [&](int x, int rows, bool walkable) {
    for (int y = 0; y < rows; ++y) grid->At(x, y).walkable = walkable;
  };
  const std::vector<Step> steps = {
      {"first query", [] {}, At(0, 0), At(9, 5)},
      {"the way back", [] {}, At(9, 5), At(0, 0)},
      {"a wall rises", [&] { column(5, 5, false); }, At(2, 0), At(8, 0)},
      {"costly ground",
       [&] {
         for (int x = 2; x <= 7; ++x) grid->At(x, 1).movementPenalty = 100;
       },
       At(0, 1), At(9, 1)},
      {"the wall closes the way", [&] { column(5, 6, false); }, At(2, 0), At(8, 0)},
      {"the wall is gone", [&] { column(5, 6, true); }, At(2, 0), At(8, 0)},
      {"the start of the last query", [] {}, At(5, 3), At(2, 0)},
      {"a wider grid",
       [&] {
         grid->gridWorldSize = {14, 6};
         grid->CreateGrid();
       },
       At(0, 0), At(13, 4)},
  };
  for (const Step& step : steps) {
    step.change();
    bool ok = false;
    const auto path = Find(step.from, step.to, &ok);
    const int closed = pathfinding->LastClosedCount();

    engine::GameObject* go = engine::GameObject::Create("Fresh search");
    auto* fresh = go->AddComponent<Pathfinding>();
    fresh->grid = grid;
    std::vector<V> freshPath;
    const bool freshOk = fresh->FindPath(step.from, step.to, freshPath);
    EXPECT_EQ(ok, freshOk) << step.what;
    EXPECT_EQ(path, freshPath) << step.what;
    EXPECT_EQ(closed, fresh->LastClosedCount()) << step.what;
    engine::Object::DestroyImmediate(go);
  }
}

TEST(NodeHeap, LowerFCostThenLowerHCostComesFirstAndTiesStayWhereTheyAre) {
  std::vector<Node> nodes(5);
  auto set = [&](int i, int g, int h) {
    nodes[static_cast<size_t>(i)].gCost = g;
    nodes[static_cast<size_t>(i)].hCost = h;
  };
  set(0, 30, 10);  // f 40
  set(1, 10, 30);  // f 40, higher h
  set(2, 20, 10);  // f 30
  set(3, 25, 5);   // f 30, lower h
  set(4, 25, 5);   // equal to 3
  Heap<Node> heap(5);
  for (Node& n : nodes) ASSERT_TRUE(heap.Add(&n));
  EXPECT_FALSE(heap.Add(&nodes[0])) << "a full heap refuses";
  EXPECT_TRUE(heap.Contains(&nodes[4]));
  EXPECT_EQ(heap.RemoveFirst(), &nodes[3]);
  EXPECT_FALSE(heap.Contains(&nodes[3]));
  EXPECT_EQ(heap.RemoveFirst(), &nodes[4]);
  EXPECT_EQ(heap.RemoveFirst(), &nodes[2]);
  EXPECT_EQ(heap.RemoveFirst(), &nodes[0]);
  EXPECT_EQ(heap.RemoveFirst(), &nodes[1]);
  EXPECT_EQ(heap.Count(), 0);

  // Equal items: the second added stays below the first.
  Heap<Node> ties(2);
  ties.Add(&nodes[3]);
  ties.Add(&nodes[4]);
  EXPECT_EQ(ties.At(0), &nodes[3]);
  // A lowered cost sifts up.
  nodes[4].gCost = 1;
  ties.UpdateItem(&nodes[4]);
  EXPECT_EQ(ties.At(0), &nodes[4]);
}

/// Column 7 walled off from top to bottom: node [9, 0] can not be reached from the left.
class RequestQueueTest : public PathfindingTest {
 protected:
  void SetUp() override {
    PathfindingTest::SetUp();
    for (int y = 0; y < 6; ++y) grid->At(7, y).walkable = false;
  }
};

TEST_F(RequestQueueTest, ResultsArriveOnTheNextFrameInRequestOrder) {
  std::vector<int> order;
  std::vector<bool> successes;
  PathRequestManager::RequestPath({At(0, 0), At(5, 0), [&](const std::vector<V>&, bool ok) {
                                     order.push_back(1);
                                     successes.push_back(ok);
                                   }});
  PathRequestManager::RequestPath({At(0, 0), At(9, 0), [&](const std::vector<V>&, bool ok) {
                                     order.push_back(2);
                                     successes.push_back(ok);
                                   }});
  EXPECT_TRUE(order.empty()) << "searched at once, handed back later";
  EXPECT_EQ(manager->Pending(), 2u);
  engine.Frame(0.02f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(successes, (std::vector<bool>{true, false}));
}

TEST_F(RequestQueueTest, ACallbackThatAsksAgainGetsItsAnswerOnTheFollowingFrame) {
  int failures = 0, answers = 0;
  std::function<void(const std::vector<V>&, bool)> retry = [&](const std::vector<V>&, bool ok) {
    ++answers;
    if (!ok && ++failures < 3) PathRequestManager::RequestPath({At(0, 0), At(9, 0), retry});
  };
  PathRequestManager::RequestPath({At(0, 0), At(9, 0), retry});
  engine.Frame(0.02f);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(manager->Pending(), 1u);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(answers, 3);
  engine.Frame(0.02f);
  EXPECT_EQ(answers, 3);
}

TEST_F(RequestQueueTest, WithoutAManagerARequestIsDroppedWithALogLine) {
  engine::Object::DestroyImmediate(manager->gameObject());
  engine::LogCapture log;
  bool called = false;
  PathRequestManager::RequestPath({At(0, 0), At(5, 0), [&](const std::vector<V>&, bool) { called = true; }});
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains("without path finding"));
}

TEST(TurnBoundary, ALineIsCrossedOnceThePointPassesToTheOtherSide) {
  // Approached from the left along the x axis: the boundary is the vertical through (5, 0).
  const Line vertical({5, 0}, {3, 0});
  EXPECT_FLOAT_EQ(vertical.gradientPerpendicular, 0);
  EXPECT_FLOAT_EQ(vertical.gradient, Line::verticalLineGradient);
  EXPECT_FALSE(vertical.HasCrossedLine({4.9f, 0}));
  EXPECT_TRUE(vertical.HasCrossedLine({5.1f, 3}));
  // Approached from below: the horizontal through (0, 2).
  const Line horizontal({0, 2}, {0, 0});
  EXPECT_FLOAT_EQ(horizontal.gradientPerpendicular, Line::verticalLineGradient);
  EXPECT_FALSE(horizontal.HasCrossedLine({7, 1.9f}));
  EXPECT_TRUE(horizontal.HasCrossedLine({-7, 2.1f}));
  // A diagonal approach.
  const Line diagonal({2, 2}, {0, 0});
  EXPECT_FLOAT_EQ(diagonal.gradient, -1);
  EXPECT_FALSE(diagonal.HasCrossedLine({1, 2.9f}));
  EXPECT_TRUE(diagonal.HasCrossedLine({1, 3.1f}));
}

TEST(TurnBoundary, APathSetsItsBoundariesBackByTheTurnDistanceExceptTheLast) {
  const APath path({{10, 0}, {10, 10}}, {0, 0}, 2);
  ASSERT_EQ(path.turnBoundaries.size(), 2u);
  EXPECT_EQ(path.finishLineIndex, 1);
  EXPECT_EQ(path.turnBoundaries[0].pointOnLine_1, (V{8, 0}));
  EXPECT_FALSE(path.turnBoundaries[0].HasCrossedLine({7.9f, 0}));
  EXPECT_TRUE(path.turnBoundaries[0].HasCrossedLine({8.1f, 0}));
  // The last boundary lies on its waypoint, approached from the first boundary's point.
  EXPECT_EQ(path.turnBoundaries[1].pointOnLine_1, (V{10, 10}));
  EXPECT_FALSE(path.turnBoundaries[1].HasCrossedLine({10, 9.9f}));
  EXPECT_TRUE(path.turnBoundaries[1].HasCrossedLine({10, 10.1f}));
}

}  // namespace
}  // namespace Brawler::Testing
