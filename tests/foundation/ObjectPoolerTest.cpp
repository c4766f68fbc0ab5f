#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Screenshot.h"
#include "platform/core/Transform.h"
#include "startup/GlobalController.h"

namespace Brawler {
namespace {

class CountingScreenshot : public Screenshot {
 public:
  int first = 0, second = 0;
  void Take25Effects() override { ++first; }
  void Take30Effects() override { ++second; }
};

class ObjectPoolerTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine::Prefabs::RegisterBuilder("Spark", [](engine::GameObject& root) {
      root.transform()->setLocalScale({2, 2});
    });
    engine::Prefabs::RegisterBuilder("Bullet", [](engine::GameObject&) {});
    engine::GameObject* go = engine::GameObject::Create("Pool");
    pooler = go->AddComponent<ObjectPooler>();
    pooler->pooledObjectParent = engine::GameObject::Create("Objects")->transform();
    pooler->BulletParent = engine::GameObject::Create("Bullets")->transform();
    ObjectPoolItem spark;
    spark.pooledObject = {"Spark"};
    spark.isEffect = true;
    pooler->itemsToPool.push_back(spark);
    BulletsPoolItem bullet;
    bullet.pooledBullet = {"Bullet"};
    bullet.pooledAmount = 2;
    pooler->BulletsToPool.push_back(bullet);
    engine.Frame(0.02f);
  }
  void TearDown() override {
    engine::Prefabs::UnregisterBuilder("Spark");
    engine::Prefabs::UnregisterBuilder("Bullet");
  }
  ObjectPooler* pooler = nullptr;
};

TEST_F(ObjectPoolerTest, CopiesAreMadeAtStartSwitchedOff) {
  ASSERT_EQ(pooler->itemsToPool[0].pooledObjects.size(), 5u);
  EXPECT_EQ(pooler->BulletsToPool[0].pooledBullets.size(), 2u);
  for (auto& copy : pooler->itemsToPool[0].pooledObjects) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), pooler->pooledObjectParent.get());
  }
}

TEST_F(ObjectPoolerTest, ASixthRequestGrowsThePoolByOne) {
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* copy = pooler->GetPooledObject({"Spark"}, {1.0f * i, 2}, 30);
    ASSERT_NE(copy, nullptr) << i;
    copy->SetActive(true);
  }
  EXPECT_EQ(pooler->itemsToPool[0].pooledObjects.size(), 6u);
}

TEST_F(ObjectPoolerTest, ATakenCopyIsDetachedPlacedAndBackAtTheTemplatesScale) {
  engine::GameObject* copy = pooler->GetPooledObject({"Spark"}, {3, 4}, 45);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_EQ(copy->transform()->position(), (engine::Vector2{3, 4}));
  EXPECT_FLOAT_EQ(copy->transform()->rotation(), 45);
  copy->transform()->setLocalScale({0.1f, 0.1f});
  copy->SetActive(true);
  copy->SetActive(false);
  EXPECT_EQ(pooler->GetPooledObject({"Spark"}, {0, 0}, 0)->transform()->localScale(), (engine::Vector2{2, 2}));
}

TEST_F(ObjectPoolerTest, AnUnknownTemplateGivesNothing) {
  EXPECT_EQ(pooler->GetPooledObject({"Nothing"}, {1, 1}, 0), nullptr);
  EXPECT_EQ(pooler->GetPooledBullet({"Nothing"}, {1, 1}, 0),
            std::make_pair(static_cast<engine::GameObject*>(nullptr), false));
}

TEST_F(ObjectPoolerTest, BulletsGrowOneAtATime) {
  for (int i = 0; i < 3; ++i) {
    auto [bullet, networked] = pooler->GetPooledBullet({"Bullet"}, {0, 0}, 0);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(networked);
    bullet->SetActive(true);
  }
  EXPECT_EQ(pooler->BulletsToPool[0].pooledBullets.size(), 3u);
}

TEST_F(ObjectPoolerTest, EffectsOnScreenAskForScreenshotsAtTheirCounts) {
  engine::GameObject* global = engine::GameObject::Create("Global");
  auto* controller = global->AddComponent<GlobalController>();
  auto* camera = global->AddComponent<CountingScreenshot>();
  controller->screenshot = camera;
  controller->gameSettings->effectsForScreenshot1 = 3;
  controller->gameSettings->effectsForScreenshot2 = 4;
  std::vector<engine::GameObject*> on;
  for (int i = 0; i < 4; ++i) {
    on.push_back(pooler->GetPooledObject({"Spark"}, {0, 0}, 0));
    on.back()->SetActive(true);
  }
  EXPECT_EQ(pooler->activeEffects, 4);
  EXPECT_EQ(camera->first, 1);
  EXPECT_EQ(camera->second, 1);
  on[3]->SetActive(false);
  on[2]->SetActive(false);
  on[2]->SetActive(true);  // back up to the first count
  EXPECT_EQ(camera->first, 2);
  EXPECT_EQ(camera->second, 1);
}

}  // namespace
}  // namespace Brawler
