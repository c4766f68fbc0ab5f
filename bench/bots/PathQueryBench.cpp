// One path query on an arena's grid (36 x 20 nodes of 1 m, ground, platforms and a wall, penalties
// blurred), from the left foot of the arena to the top platform on the right, against a plain
// textbook grid A* (a priority queue with repeated entries, hash-set closed list, hash-map costs)
// over the same walkability on a map of the same size; and one query on the grid of the game's
// docks arena as its scene lays it (32 x 17 nodes of 0.5 m), from one wall to the far platform.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bots/BotsRegistration.h"
#include "bots/Grid.h"
#include "bots/Pathfinding.h"
#include "foundation/StaticSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using Brawler::ArtificialIntelligence::Path::Grid;
using Brawler::ArtificialIntelligence::Path::Pathfinding;

constexpr int kGroundLayer = 18;
const engine::Vector2 kFrom{-16.5f, -7.5f};
const engine::Vector2 kTo{14.5f, 5.5f};

struct Arena {
  engine::Engine engine;
  Grid* grid = nullptr;
  Pathfinding* search = nullptr;

  Arena() {
    engine.AddModule<engine::PhysicsWorld>();
    Brawler::RegisterBots();
    auto box = [](engine::Vector2 at, engine::Vector2 size) {
      engine::GameObject* go = engine::GameObject::Create("Box");
      go->setLayer(kGroundLayer);
      go->transform()->setPosition(at);
      go->AddComponent<engine::BoxCollider2D>()->setSize(size);
    };
    box({0, -9.5f}, {36, 1});  // ground
    box({-9, -4}, {8, 0.5f});  // left platform
    box({8, -1}, {8, 0.5f});   // right platform
    box({14, 4}, {6, 0.5f});   // top platform
    box({0, -6}, {1, 6});      // wall in the middle
    box({-4, 3}, {10, 0.5f});  // high shelf
    engine::GameObject* go = engine::GameObject::Create("A*");
    go->SetActive(false);
    grid = go->AddComponent<Grid>();
    grid->isOverrideStaticSettings = true;
    grid->gridWorldSize = {36, 20};
    grid->nodeRadius = 0.5f;
    grid->unwalkableMask = 1 << kGroundLayer;
    search = go->AddComponent<Pathfinding>();
    go->SetActive(true);
  }
  ~Arena() { Brawler::StaticSettings::IsThisGameThisBot = false; }
};

/// The docks arena's ground, walls, crate and platforms, and its grid.
struct Docks {
  engine::Engine engine;
  Grid* grid = nullptr;
  Pathfinding* search = nullptr;

  Docks() {
    engine.AddModule<engine::PhysicsWorld>();
    Brawler::RegisterBots();
    auto box = [](engine::Vector2 at, engine::Vector2 size) {
      engine::GameObject* go = engine::GameObject::Create("Box");
      go->setLayer(kGroundLayer);
      go->transform()->setPosition(at);
      go->AddComponent<engine::BoxCollider2D>()->setSize(size);
    };
    box({0, -0.5f}, {18, 1});
    box({-8.5f, 3}, {1, 7});
    box({8.5f, 3}, {1, 7});
    box({0, 0.4f}, {1.2f, 0.8f});
    box({-4.5f, 2.6f}, {3, 0.3f});
    box({4.5f, 2.6f}, {3, 0.3f});
    engine::GameObject* go = engine::GameObject::Create("A*");
    go->SetActive(false);
    go->transform()->setPosition({0, 3.25f});
    grid = go->AddComponent<Grid>();
    grid->isOverrideStaticSettings = true;
    grid->gridWorldSize = {16, 8.5f};
    grid->nodeRadius = 0.25f;
    grid->unwalkableMask = 1 << kGroundLayer;
    grid->obstacleProximityPenalty = 30;
    search = go->AddComponent<Pathfinding>();
    go->SetActive(true);
  }
  ~Docks() { Brawler::StaticSettings::IsThisGameThisBot = false; }
};

void BM_PathQueryOnDocksGrid(benchmark::State& state) {
  Docks docks;
  std::vector<engine::Vector2> path;
  for (auto _ : state) {
    const bool found = docks.search->FindPath({-7.5f, 1.2f}, {4.5f, 3.9f}, path);
    benchmark::DoNotOptimize(found);
  }
  state.counters["waypoints"] = static_cast<double>(path.size());
  state.counters["closed"] = docks.search->LastClosedCount();
}
BENCHMARK(BM_PathQueryOnDocksGrid)->Unit(benchmark::kMicrosecond);

void BM_PathQueryOnArenaGrid(benchmark::State& state) {
  Arena arena;
  std::vector<engine::Vector2> path;
  for (auto _ : state) {
    const bool found = arena.search->FindPath(kFrom, kTo, path);
    benchmark::DoNotOptimize(found);
  }
  state.counters["waypoints"] = static_cast<double>(path.size());
  state.counters["closed"] = arena.search->LastClosedCount();
}
BENCHMARK(BM_PathQueryOnArenaGrid)->Unit(benchmark::kMicrosecond);

/// A plain A* over the same walkability (no penalties): the yardstick.
int PlainAStar(const std::vector<char>& walkable, int sizeX, int sizeY, int start, int goal) {
  auto h = [&](int a) {
    const int dx = std::abs(a / sizeY - goal / sizeY), dy = std::abs(a % sizeY - goal % sizeY);
    return 14 * std::min(dx, dy) + 10 * (std::max(dx, dy) - std::min(dx, dy));
  };
  using Entry = std::pair<int, int>;  // f, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  std::unordered_map<int, int> g;
  std::unordered_map<int, int> parent;
  std::unordered_set<int> closed;
  g[start] = 0;
  open.push({h(start), start});
  while (!open.empty()) {
    const int current = open.top().second;
    open.pop();
    if (closed.count(current)) continue;
    closed.insert(current);
    if (current == goal) break;
    const int cx = current / sizeY, cy = current % sizeY;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = cx + dx, y = cy + dy;
        if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= sizeX || y >= sizeY) continue;
        const int n = x * sizeY + y;
        if (!walkable[static_cast<size_t>(n)] || closed.count(n)) continue;
        const int cost = g[current] + (dx != 0 && dy != 0 ? 14 : 10);
        auto it = g.find(n);
        if (it == g.end() || cost < it->second) {
          g[n] = cost;
          parent[n] = current;
          open.push({cost + h(n), n});
        }
      }
  }
  return static_cast<int>(closed.size());
}

void BM_PlainGridAStarSameSize(benchmark::State& state) {
  Arena arena;
  Grid& grid = *arena.grid;
  std::vector<char> walkable(static_cast<size_t>(grid.MaxSize()));
  for (size_t i = 0; i < walkable.size(); ++i) walkable[i] = grid.nodes[i].walkable;
  const auto* from = grid.NodeFromWorldPoint(kFrom);
  const auto* to = grid.NodeFromWorldPoint(kTo);
  const int start = from->gridX * grid.gridSizeY + from->gridY;
  const int goal = to->gridX * grid.gridSizeY + to->gridY;
  int closed = 0;
  for (auto _ : state) {
    closed = PlainAStar(walkable, grid.gridSizeX, grid.gridSizeY, start, goal);
    benchmark::DoNotOptimize(closed);
  }
  state.counters["closed"] = closed;
}
BENCHMARK(BM_PlainGridAStarSameSize)->Unit(benchmark::kMicrosecond);

}  // namespace
