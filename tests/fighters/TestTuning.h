#pragma once
// The fighters' tuning for tests: a global controller whose tuning asset holds the values the
// fighter templates are made for (the same values as the game's tuning asset should carry), and the
// physics settings they are made for.
#include <memory>

#include "foundation/GlobalController.h"
#include "foundation/LevelSettings.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace Brawler::Testing {

/// The layers the fighter template and the practice arena use.
enum Layers : int { kDefault = 0, kBody = 8, kEnemyBody = 9, kSecondBody = 10, kSecondEnemyBody = 11, kGround = 18 };

/// The physics settings the fighters are made for: a fighter's own parts never touch each other.
inline engine::PhysicsSettings FighterPhysics() {
  engine::PhysicsSettings s;
  s.gravity = {0, -9.81f};
  s.layerNames = {{kBody, "body"}, {kEnemyBody, "enemyBody"}, {kSecondBody, "secondBody"},
                  {kSecondEnemyBody, "secondEnemyBody"}, {kGround, "ground"}};
  s.ignoredLayerPairs = {{kBody, kBody}, {kEnemyBody, kEnemyBody}, {kSecondBody, kSecondBody},
                         {kSecondEnemyBody, kSecondEnemyBody}};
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

/// Installs a global controller with the fighters' tuning for the life of the object.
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
  GlobalController* controller_;
};

}  // namespace Brawler::Testing
