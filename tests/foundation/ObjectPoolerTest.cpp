/*
 * Checks the pool that hands out ready-made copies of effects and bullets, first within one scene
 * and then across reloads of a level. A copy is free while it is switched off: callers take it,
 * switch it on, and give it back by switching it off. The templates come from builders registered
 * by name, and the pool fills in the pooler's first frame, so both the builders and the item lists
 * must be ready before that. PoolRoundsTest goes through real scene loads to see which copies
 * survive into the next round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FoundationTest.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Screenshot.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "startup/GlobalController.h"

namespace Brawler {
namespace {

// Counts the requests instead of taking pictures. The numbers in the method names do not matter
// here, since the test sets its own thresholds in the settings.
class CountingScreenshot : public Screenshot {
 public:
  int first = 0, second = 0;
  void Take25Effects() override { ++first; }
  void Take30Effects() override { ++second; }
};

// The templates both pools copy: a spark drawn at twice its scale, and a bullet.
void RegisterSparkAndBullet() {
  // A scale other than 1 tells a reset to the template's scale from a reset to the default one.
  engine::Prefabs::RegisterBuilder("Spark", [](engine::GameObject& root) { root.transform()->setLocalScale({2, 2}); });
  engine::Prefabs::RegisterBuilder("Bullet", [](engine::GameObject&) {});
}

// A pooler of five sparks (an effect) and two bullets, with its two parents.
ObjectPooler* MakeSparkAndBulletPooler() {
  engine::GameObject* go = engine::GameObject::Create("Pool");
  auto* pooler = go->AddComponent<ObjectPooler>();
  pooler->pooledObjectParent = engine::GameObject::Create("Objects")->transform();
  pooler->BulletParent = engine::GameObject::Create("Bullets")->transform();
  ObjectPoolItem spark;
  spark.pooledObject = {"Spark"};
  // Only items marked so count towards activeEffects. The amount is left at its default, which
  // gives the five copies.
  spark.isEffect = true;
  pooler->itemsToPool.push_back(spark);
  BulletsPoolItem bullet;
  bullet.pooledBullet = {"Bullet"};
  bullet.pooledAmount = 2;
  pooler->BulletsToPool.push_back(bullet);
  return pooler;
}

class ObjectPoolerTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    RegisterSparkAndBullet();
    pooler = MakeSparkAndBulletPooler();
    // This frame starts the pooler, which makes its copies then.
    engine.Frame(0.02f);
  }
  void TearDown() override {
    // The builders are registered globally, so they would otherwise stay for the tests that
    // follow.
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
    // Without this the copy would still count as free, the same one could be handed out each time,
    // and the pool would not grow from 5 to 6.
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
  // Stands for an effect that shrank while it played; the next one handed out must have the
  // template's scale again.
  copy->transform()->setLocalScale({0.1f, 0.1f});
  copy->SetActive(true);
  copy->SetActive(false);
  EXPECT_EQ(pooler->GetPooledObject({"Spark"}, {0, 0}, 0)->transform()->localScale(), (engine::Vector2{2, 2}));
}

TEST_F(ObjectPoolerTest, AnUnknownTemplateGivesNothing) {
  EXPECT_EQ(pooler->GetPooledObject({"Nothing"}, {1, 1}, 0), nullptr);
  // The second value tells whether the bullet is a networked one; it is false when there is no
  // bullet.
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
  // Two were made at the start, and the third request added just one.
  EXPECT_EQ(pooler->BulletsToPool[0].pooledBullets.size(), 3u);
}

TEST_F(ObjectPoolerTest, EffectsOnScreenAskForScreenshotsAtTheirCounts) {
  engine::GameObject* global = engine::GameObject::Create("Global");
  auto* controller = global->AddComponent<GlobalController>();
  auto* camera = global->AddComponent<CountingScreenshot>();
  controller->screenshot = camera;
  // With thresholds 3 and 4, switching on four sparks passes each once. Going down from 4 to 2
  // passes 3 without a request, so only the climb from 2 back to 3 asks again: first is 2 and
  // second stays 1.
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

// A level with its pooler (five sparks at twice the scale, two bullets), played again round after
// round through the reload's stand-in scene, and another scene to leave it for.
class PoolRoundsTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    RegisterSparkAndBullet();
    engine::SceneLibrary::RegisterBuilder("PoolLevel", [](engine::Scene&) { MakeSparkAndBulletPooler(); });
    engine::SceneLibrary::RegisterBuilder("MultiReset", [](engine::Scene&) {});
    engine::SceneLibrary::RegisterBuilder("Menu", [](engine::Scene&) {});
    Load("PoolLevel");
  }
  void TearDown() override {
    for (const char* name : {"Spark", "Bullet"}) engine::Prefabs::UnregisterBuilder(name);
    for (const char* name : {"PoolLevel", "MultiReset", "Menu"}) engine::SceneLibrary::UnregisterBuilder(name);
  }
  // Loading is deferred to the next frame, so a caller that looked at the scene straight after
  // LoadScene would still find the old one.
  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    engine.Frame(0.02f);  // loads it
    engine.Frame(0.02f);  // starts its objects
  }
  // The copies by their instance ids (an address may be given again to a later object).
  static std::vector<int> Copies(const std::vector<engine::Ref<engine::GameObject>>& refs) {
    std::vector<int> out;
    // An empty reference becomes 0, so the list keeps its length and positions.
    for (const auto& ref : refs) out.push_back(ref ? ref->GetInstanceID() : 0);
    return out;
  }
  static bool Holds(const std::vector<int>& copies, const engine::GameObject* copy) {
    return copy && std::find(copies.begin(), copies.end(), copy->GetInstanceID()) != copies.end();
  }
};

TEST_F(PoolRoundsTest, TheNextRoundStartsWithTheCopiesNeverTaken) {
  ObjectPooler* first = ObjectPooler::instance;
  ASSERT_NE(first, nullptr);
  const auto sparks = Copies(first->itemsToPool[0].pooledObjects);
  const auto bullets = Copies(first->BulletsToPool[0].pooledBullets);
  // One spark is played and back in the pool, one still on: neither is as it was made.
  const int firstId = first->GetInstanceID();
  engine::GameObject* played = first->GetPooledObject({"Spark"}, {3, 4}, 45);
  played->SetActive(true);
  // Asked for while the first spark is still on, so this is a different copy; two of the five have
  // then been taken.
  engine::GameObject* burning = first->GetPooledObject({"Spark"}, {5, 6}, 0);
  burning->SetActive(true);
  played->SetActive(false);
  // These references turn empty when their objects are destroyed, which the plain pointers could
  // not show.
  const engine::Ref<engine::GameObject> playedRef = played, burningRef = burning;
  // Must come before the load, while the level's objects still exist.
  first->KeepForNextRound();
  Load("MultiReset");
  Load("PoolLevel");

  ObjectPooler* next = ObjectPooler::instance;
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->GetInstanceID(), firstId);
  EXPECT_FALSE(playedRef);
  EXPECT_FALSE(burningRef);
  const auto& nextSparks = next->itemsToPool[0].pooledObjects;
  ASSERT_EQ(nextSparks.size(), 5u);
  int kept = 0;
  for (engine::GameObject* copy : nextSparks) {
    ASSERT_NE(copy, nullptr);
    kept += Holds(sparks, copy) ? 1 : 0;
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), next->pooledObjectParent.get());
    // Kept copies must move into the new level's scene, or they would not go away with it later.
    EXPECT_EQ(copy->scene(), engine::SceneManager::GetActiveScene());
    EXPECT_EQ(copy->transform()->localScale(), (engine::Vector2{2, 2}));
  }
  // Five sparks less the two taken leave three kept; the new pooler makes two more to reach five.
  EXPECT_EQ(kept, 3);
  // No bullet was taken, so both come back, in the same order.
  EXPECT_EQ(Copies(next->BulletsToPool[0].pooledBullets), bullets);
  // The spark left burning must not be carried over in the count.
  EXPECT_EQ(next->activeEffects, 0);

  // A kept copy taken in the new round is placed, counted and left in the level's scene.
  engine::GameObject* copy = next->GetPooledObject({"Spark"}, {1, 2}, 0);
  ASSERT_TRUE(Holds(sparks, copy));
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_EQ(copy->scene(), engine::SceneManager::GetActiveScene());
  EXPECT_EQ(copy->transform()->position(), (engine::Vector2{1, 2}));
  copy->SetActive(true);
  EXPECT_EQ(next->activeEffects, 1);
  const engine::Ref<engine::GameObject> copyRef = copy;
  Load("Menu");
  // The kept copy belongs to the level again, so leaving for the menu destroys it, even though it
  // is detached from the pool's parent.
  EXPECT_FALSE(copyRef);
}

TEST_F(PoolRoundsTest, KeptCopiesGoWhenAnotherSceneComesFirst) {
  const auto sparks = Copies(ObjectPooler::instance->itemsToPool[0].pooledObjects);
  // Copied by value, because the pooler and its own list go with the scene.
  const auto refs = ObjectPooler::instance->itemsToPool[0].pooledObjects;
  ObjectPooler::instance->KeepForNextRound();
  Load("MultiReset");
  for (const auto& ref : refs) EXPECT_TRUE(ref);
  Load("Menu");
  for (const auto& ref : refs) EXPECT_FALSE(ref);
  // The level played afresh later makes its own copies.
  Load("PoolLevel");
  for (engine::GameObject* copy : ObjectPooler::instance->itemsToPool[0].pooledObjects)
    EXPECT_FALSE(Holds(sparks, copy));
}

TEST_F(PoolRoundsTest, WithoutTheNextRoundTheLevelsCopiesGoWithIt) {
  const auto refs = ObjectPooler::instance->itemsToPool[0].pooledObjects;
  Load("MultiReset");
  for (const auto& ref : refs) EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Brawler
