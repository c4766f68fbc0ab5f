#pragma once
// The fighters' tuning for tests: a global controller whose tuning asset holds the values the
// fighter templates are made for (the same values as the game's tuning asset should carry), and the
// physics settings they are made for.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/LevelSettings.h"
#include "platform/core/GameObject.h"
#include "platform/os/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "startup/GlobalController.h"

namespace Brawler::Testing {

/// The layers the fighter template and the practice arena use.
enum Layers : int { kDefault = 0, kBody = 8, kEnemyBody = 9, kSecondBody = 10, kSecondEnemyBody = 11, kGround = 18 };

/// The physics settings the fighters are made for: a fighter's own parts never touch each other.
inline engine::PhysicsSettings FighterPhysics() {
  engine::PhysicsSettings s;
  s.gravity = {0, -9.81f};
  s.layerNames = {{kBody, "body"},
                  {kEnemyBody, "enemyBody"},
                  {kSecondBody, "body3"},
                  {kSecondEnemyBody, "body4"},
                  {kGround, "Ground"}};
  s.ignoredLayerPairs = {
      {kBody, kBody}, {kEnemyBody, kEnemyBody}, {kSecondBody, kSecondBody}, {kSecondEnemyBody, kSecondEnemyBody}};
  return s;
}

inline std::shared_ptr<LevelSettings> FighterTuning() {
  auto s = std::make_shared<LevelSettings>();
  s->trampolineCooldown = 0.5f;
  s->damageEffect.name = "DamageNumber";
  s->healEffect.name = "HealNumber";
  s->punchDamage = 10;
  s->punchDeathForce = 40;
  s->punchForce = 12;
  s->dropChance = 20;
  s->knuckleRadius = 0.14f;
  s->meleeCooldown = 0.3f;
  s->charStopTimer = 0.5f;
  s->specials.damage = 5;
  s->specials.rate = 1;
  s->specials.timeEnabled = 3;
  s->specials.healthToEnable = 30;
  s->layerMask.bodyLayerMask = (1u << kBody) | (1u << kEnemyBody) | (1u << kSecondBody) | (1u << kSecondEnemyBody);
  s->layerMask.bodyLayer = kBody;
  s->layerMask.enemyBodyLayer = kEnemyBody;
  s->layerMask.secondBodyLayer = kSecondBody;
  s->layerMask.secondEnemyBodyLayer = kSecondEnemyBody;
  s->layerMask.walkableLayer = (1u << kDefault) | (1u << kGround);
  return s;
}

/// A fresh data folder under the system's temporary folder for the life of the object, so that
/// what the global controller saves never reaches the user's own folder.
class ScopedDataFolder {
 public:
  ScopedDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brawler-fighters-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    engine::DataFolder::Set(path_);
    std::string error;
    if (!engine::DataFolder::Ensure(&error)) throw std::runtime_error(error);
  }
  ~ScopedDataFolder() {
    engine::DataFolder::Set("");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    // The services folder the game keeps beside the data folder (analytics, store, notifications).
    std::filesystem::remove_all(path_ + "-services", ec);
  }
  ScopedDataFolder(const ScopedDataFolder&) = delete;
  ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

 private:
  std::string path_;
};

/// Installs a global controller with the fighters' tuning, in a fresh data folder, for the life of
/// the object.
class ScopedTuning {
 public:
  ScopedTuning() {
    engine::GameObject* holder = engine::GameObject::Create("GlobalController");
    engine::Object::DontDestroyOnLoad(holder);
    controller_ = holder->AddComponent<GlobalController>();
    controller_->gameSettings = FighterTuning();
    GlobalController::instance = controller_;
  }
  ~ScopedTuning() {
    if (GlobalController::instance == controller_) GlobalController::instance = nullptr;
  }
  ScopedTuning(const ScopedTuning&) = delete;
  ScopedTuning& operator=(const ScopedTuning&) = delete;
  LevelSettings& settings() { return *controller_->gameSettings; }

 private:
  ScopedDataFolder folder_;
  GlobalController* controller_;
};

}  // namespace Brawler::Testing
