#pragma once
// A small arena with a grid, a pickup table, the player's fighter standing still and a bot made
// from its hero's template, run in-process with a fixed frame length. The round has started.
#include <gtest/gtest.h>

#include <string>

#include "bots/Bot.h"
#include "bots/BotsRegistration.h"
#include "bots/Database.h"
#include "bots/Grid.h"
#include "bots/IBotGun.h"
#include "bots/MainCommander.h"
#include "bots/PathRequestManager.h"
#include "bots/Pathfinding.h"
#include "bots/TargetingSystem.h"
#include "fighters/FightersRegistration.h"
#include "fighters/GunPosition.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/StaticSettings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "tests/fighters/TestTuning.h"
#include "weapons/WeaponsRegistration.h"

namespace Brawler::Testing {

/// A pickup lying on the level: a gun when it has a kind.
class FakeGun : public engine::Component, public ArtificialIntelligence::IBotGun {
 public:
  WeaponType kind = WeaponType::Pistol;
  float damage = 10, fireRate = 1;
  bool canShoot = true;
  WeaponType GetWeaponType() const override { return kind; }
  float BulletDamage() const override { return damage; }
  float FireRate() const override { return fireRate; }
  bool CanShoot() const override { return canShoot; }
};
class FakeItem : public engine::Component {};

class BotTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    engine::RegisterRenderComponents();
    RegisterFighters();
    RegisterBots();
    Weapons::RegisterWeapons();  // the heroes' bot templates carry their specials
    StaticSettings::IsThisGameThisBot = true;
    StaticSettings::IsGameStarted = true;
    Box({0, -0.5f}, {40, 1});  // ground
    Box({4, 0.5f}, {3, 1});    // a block to climb
    MakeGrid();
    db = engine::GameObject::Create("Database")->AddComponent<ArtificialIntelligence::BotDatabase::Database>();
  }
  void TearDown() override {
    StaticSettings::IsThisGameThisBot = false;
    StaticSettings::IsGameStarted = false;
    ArtificialIntelligence::TargetingSystem::ledgerFighters = nullptr;
  }

  engine::GameObject* Box(engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create("Ground");
    go->setLayer(kGround);
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider2D>()->setSize(size);
    return go;
  }

  void MakeGrid() {
    using namespace ArtificialIntelligence::Path;
    engine::GameObject* go = engine::GameObject::Create("A*");
    go->SetActive(false);
    go->transform()->setPosition({0, 4});
    grid = go->AddComponent<Grid>();
    grid->gridWorldSize = {40, 10};
    grid->obstacleProximityPenalty = 30;
    grid->nodeRadius = 0.25f;
    grid->unwalkableMask = 1 << kGround;
    go->AddComponent<Pathfinding>();
    go->AddComponent<PathRequestManager>();
    go->SetActive(true);
  }

  /// The player's fighter, standing still.
  Person::Player* Player(engine::Vector2 at) {
    engine::GameObject* go = engine::Prefabs::Instantiate("Fighter", at);
    auto* body = go->GetComponent<Person::Player>();
    body->IsGameStart = true;
    return body;
  }

  /// A bot of the hero's template on a body layer.
  ArtificialIntelligence::Bot* MakeBot(engine::Vector2 at, const std::string& hero = "Ninja", int layer = kEnemyBody) {
    engine::GameObject* go = engine::Prefabs::Instantiate("Bot_" + hero, at);
    if (!go) return nullptr;
    for (engine::Transform* t : go->GetComponentsInChildren<engine::Transform>(true)) t->gameObject()->setLayer(layer);
    return go->GetComponent<ArtificialIntelligence::Bot>();
  }

  /// A pickup at a point: a gun, or another item.
  FakeGun* Gun(engine::Vector2 at, WeaponType kind = WeaponType::Pistol, float damage = 10) {
    engine::GameObject* go = engine::GameObject::Create("Gun");
    go->transform()->setPosition(at);
    auto* gun = go->AddComponent<FakeGun>();
    gun->kind = kind;
    gun->damage = damage;
    return gun;
  }
  FakeItem* Item(engine::Vector2 at) {
    engine::GameObject* go = engine::GameObject::Create("Item");
    go->transform()->setPosition(at);
    return go->AddComponent<FakeItem>();
  }

  /// Arms the bot with a gun (as the gun's pickup would).
  static void Arm(ArtificialIntelligence::Bot* bot, FakeGun* gun) {
    bot->gunPos->hasGun = true;
    bot->botGun = gun;
  }

  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  engine::Engine engine;
  engine::PhysicsWorld* world = engine.AddModule<engine::PhysicsWorld>(FighterPhysics());
  ScopedTuning tuning;
  ArtificialIntelligence::Path::Grid* grid = nullptr;
  ArtificialIntelligence::BotDatabase::Database* db = nullptr;
};

}  // namespace Brawler::Testing
