#pragma once
// A level's grid object (grid, search and request manager) in a physics world of its own, with
// obstacles placed by the test before the grid is built.
#include <gtest/gtest.h>

#include <functional>

#include "bots/BotsRegistration.h"
#include "bots/Grid.h"
#include "bots/PathRequestManager.h"
#include "bots/Pathfinding.h"
#include "foundation/StaticSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace Brawler::Testing {

class GridTest : public ::testing::Test {
 protected:
  static constexpr int kGroundLayer = 18;
  static constexpr int kObstacleLayer = 12;

  void SetUp() override {
    engine.AddModule<engine::PhysicsWorld>();
    RegisterBots();
  }
  void TearDown() override {
    StaticSettings::IsThisGameThisBot = false;
    StaticSettings::IsGameStarted = false;
  }

  /// Builds the grid object at `centre`; `tune` sets the grid's designer values before it wakes.
  ArtificialIntelligence::Path::Grid* MakeGrid(
      engine::Vector2 size, float nodeRadius, const std::function<void(ArtificialIntelligence::Path::Grid&)>& tune = {},
      engine::Vector2 centre = {}) {
    using namespace ArtificialIntelligence::Path;
    engine::GameObject* go = engine::GameObject::Create("A*");
    go->SetActive(false);
    go->transform()->setPosition(centre);
    grid = go->AddComponent<Grid>();
    grid->isOverrideStaticSettings = true;
    grid->gridWorldSize = size;
    grid->nodeRadius = nodeRadius;
    grid->unwalkableMask = 1 << kGroundLayer;
    if (tune) tune(*grid);
    pathfinding = go->AddComponent<Pathfinding>();
    manager = go->AddComponent<PathRequestManager>();
    go->SetActive(true);
    return grid;
  }

  /// A solid box on `layer`.
  engine::GameObject* Box(engine::Vector2 centre, engine::Vector2 size, int layer = kGroundLayer) {
    engine::GameObject* go = engine::GameObject::Create("Box");
    go->setLayer(layer);
    go->transform()->setPosition(centre);
    go->AddComponent<engine::BoxCollider2D>()->setSize(size);
    return go;
  }

  engine::Engine engine;
  ArtificialIntelligence::Path::Grid* grid = nullptr;
  ArtificialIntelligence::Path::Pathfinding* pathfinding = nullptr;
  ArtificialIntelligence::Path::PathRequestManager* manager = nullptr;
};

}  // namespace Brawler::Testing
