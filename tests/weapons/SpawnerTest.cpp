// Gun spawners and bombs in the practice arena: the weighted draw's windows, the drop timing and the
// deathmatch pace, the box of a bound spawner, the bomb's blast that hurts each fighter in it once
// and nothing else, and the bomb rain that goes on when the pool has no bomb.
#include <memory>

#include "fighters/Health.h"
#include "foundation/ObjectPooler.h"
#include "foundation/SaveFile.h"
#include "match/GameplayBools.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/Bomb.h"
#include "weapons/EndBombsSpawner.h"
#include "weapons/GunSpawner.h"

namespace Brawler::Testing {
namespace {

using Weapons::Bomb;
using Weapons::DropItem;
using Weapons::EndBombsSpawner;
using Weapons::GunSpawner;

// Each test builds its own spawners, bombs or bomb rain on top of GunTest's arena and moves time
// on with Run, whose lengths are picked to end just before or just after the moment a drop or
// blast is due. A change to a delay in the helpers therefore means working out those lengths
// again.
class SpawnerTest : public GunTest {
 protected:
  // The mode is kept in the save object and not in the fixture, so it is put back to PVEOneVSOne
  // here; otherwise the deathmatch test would hand its mode on.
  void TearDown() override {
    SetSession(GameSessionType::PVEOneVSOne);
    GunTest::TearDown();
  }

  // Call this before MakeSpawner: a spawner settles whether it is enabled when it is switched on,
  // from the mode and its own isDeathmatch flag.
  static void SetSession(GameSessionType type) {
    SaveFile* save = SaveFile::Find() ? SaveFile::Find() : SaveFile::CreateInstance();
    save->sessionSettings.sessionType = type;
  }

  /// Lets the arena's pool hand out copies of this template.
  static void Pool(const std::string& name) {
    // A failed ASSERT returns from this helper only, and the test that called it runs on.
    ASSERT_NE(ObjectPooler::instance, nullptr);
    ObjectPoolItem item;
    item.pooledObject.name = name;
    // No copies are made ahead, so a drop depends on the pool making one when asked.
    item.pooledAmount = 0;
    ObjectPooler::instance->itemsToPool.push_back(item);
  }

  /// A spawner at `at` that drops pistols, set up before it wakes.
  GunSpawner* MakeSpawner(engine::Vector2 at, bool deathmatchSpawner = false) {
    engine::GameObject* go = engine::GameObject::Create("GunSpawner");
    // Switched off first, so that adding the component does not wake it before its fields are
    // filled in; the SetActive(true) below does.
    go->SetActive(false);
    go->transform()->setPosition(at);
    auto* s = go->AddComponent<GunSpawner>();
    s->isDeathmatch = deathmatchSpawner;
    // With a single entry of weight 1 the weights add up to 1, so the only valid draw is 1 and it
    // gives the pistol.
    s->items = {DropItem{{"Gun_Pistol"}, 1}};
    // With these two values the drops are due at about 3 s and 5 s after waking.
    s->startDelay = 3;
    s->dropDeltaTime = 2;
    s->waitForMessage = false;
    go->SetActive(true);
    return s;
  }

  /// A bomb template copy at `at`, switched off, with its blast of that radius.
  Bomb* MakeBomb(engine::Vector2 at, float fuse) {
    engine::GameObject* go = engine::GameObject::Create("Bomb");
    // The bomb is handed back still switched off, so a test can change its radius first and choose
    // when the fuse starts.
    go->SetActive(false);
    go->transform()->setPosition(at);
    auto* blast = go->AddComponent<engine::CircleCollider2D>();
    blast->setIsTrigger(true);
    blast->setRadius(3);
    auto* bomb = go->AddComponent<Bomb>();
    bomb->explosionCol = blast;
    bomb->timeBeforeTheExplosion = fuse;
    // All bits set means every layer, so when the blast spares something, the layer mask is not
    // the reason.
    bomb->layerToExplode = ~0;
    return bomb;
  }
};

// The windows lie end to end from 1: A takes 1, B takes 2 to 4, and C with weight 0 takes nothing.
// The sum is 4, so 5 falls past the last window, and 0 or less falls before the first; both give
// -1.
TEST_F(SpawnerTest, EachEntryOwnsAWindowAsWideAsItsWeight) {
  const std::vector<DropItem> items = {{{"A"}, 1}, {{"B"}, 3}, {{"C"}, 0}};
  struct Case {
    int rand, entry;
  } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, -1}, {0, -1}, {-3, -1}};
  for (const Case& c : cases) EXPECT_EQ(GunSpawner::Pick(items, c.rand), c.entry) << c.rand;
  EXPECT_EQ(GunSpawner::Pick({{{"A"}, 0}, {{"B"}, 0}}, 1), -1) << "all weights 0: nothing drops";
}

TEST_F(SpawnerTest, TheFirstGunDropsAfterTheStartDelayAndTheNextEveryInterval) {
  Pool("Gun_Pistol");
  GunSpawner* spawner = MakeSpawner({2, 3});
  engine.Frame(kStep);
  EXPECT_EQ(spawner->fullChance, 1);
  // The clock stands near 2.9 s here, just short of the first drop at 3 s, and the next 0.2 s
  // carries it past. Likewise the later runs stop near 4.9 s and 5.2 s, on either side of the
  // second drop at 5 s.
  Run(2.9f);
  EXPECT_EQ(spawner->dropped, 0);
  Run(0.2f);
  ASSERT_EQ(spawner->dropped, 1);
  ASSERT_TRUE(spawner->lastDropped);
  EXPECT_TRUE(spawner->lastDropped->activeSelf());
  auto* gun = spawner->lastDropped->GetComponent<Weapons::GunController>();
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->canBeTaken) << "a dropped gun is takeable at once";
  EXPECT_NEAR(spawner->lastDropped->transform()->position().x, 2.0f, 0.3f);
  Run(1.8f);
  EXPECT_EQ(spawner->dropped, 1);
  Run(0.3f);
  EXPECT_EQ(spawner->dropped, 2);
}

TEST_F(SpawnerTest, InADeathmatchTheFirstDropComesAtOnceAndTheIntervalShrinks) {
  SetSession(GameSessionType::PVEDeathmatch);
  Pool("Gun_Pistol");
  GunSpawner* normal = MakeSpawner({-2, 3});
  GunSpawner* deathmatch = MakeSpawner({2, 3}, true);
  EXPECT_FALSE(normal->enabled()) << "a spawner of other levels stays off in a deathmatch";
  EXPECT_TRUE(deathmatch->enabled());
  // MakeSpawner set a start delay of 3 and an interval of 2; in a deathmatch the first becomes 0
  // and the second 0.7 of its value, 1.4.
  EXPECT_FLOAT_EQ(deathmatch->StartDelay(), 0.0f);
  EXPECT_FLOAT_EQ(deathmatch->DropInterval(), 1.4f);
  Run(0.1f);
  EXPECT_EQ(deathmatch->dropped, 1);
  // About 1.4 s have passed in all, but the interval counts from the first drop, which came
  // slightly after zero, so the second is not due yet.
  Run(1.3f);
  EXPECT_EQ(deathmatch->dropped, 1);
  Run(0.2f);
  EXPECT_EQ(deathmatch->dropped, 2);
  EXPECT_EQ(normal->dropped, 0);

  SetSession(GameSessionType::PVEOneVSOne);
  EXPECT_FALSE(MakeSpawner({0, 3}, true)->enabled()) << "a deathmatch spawner stays off in other modes";
}

TEST_F(SpawnerTest, ASpawnerWaitsForTheMatchFlag) {
  Pool("Gun_Pistol");
  Matches::GameplayBools bools;
  engine::GameObject* go = engine::GameObject::Create("GunSpawner");
  go->SetActive(false);
  auto* spawner = go->AddComponent<GunSpawner>();
  spawner->items = {DropItem{{"Gun_Pistol"}, 2}};
  spawner->startDelay = 0.5f;
  // The flags are handed over while the object is still off, so the spawner has them when it
  // wakes.
  spawner->Construct(&bools);
  go->SetActive(true);
  // This is twice the start delay, so it is the lowered flag alone that holds the drop back.
  Run(1.0f);
  EXPECT_EQ(spawner->dropped, 0);
  bools.gunSpawnerStart = true;
  Run(0.6f);
  EXPECT_EQ(spawner->dropped, 1);
}

TEST_F(SpawnerTest, ABoundSpawnerDropsAlongItsBoxAndAnEmptyBoxIsAPoint) {
  GunSpawner* spawner = MakeSpawner({5, 3});
  spawner->type = GunSpawner::SpawnType::Bound;
  // The box is centred on the spawner: 4 wide around x = 5 gives 3 to 7. Its height of 1 plays no
  // part, as y stays at 3.
  spawner->boundingBox = {4, 1};
  // Both start beyond the box on the wrong side, so the first point replaces them.
  float lo = 100, hi = -100;
  for (int rand = 1; rand <= 400; ++rand) {
    const engine::Vector2 p = spawner->DropPoint(rand);
    EXPECT_GE(p.x, 3.0f);
    EXPECT_LE(p.x, 7.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  EXPECT_LT(lo, 3.2f) << "the draws cover the box";
  EXPECT_GT(hi, 6.8f);
  EXPECT_FLOAT_EQ(spawner->DropPoint(7).x, spawner->DropPoint(7).x) << "the same draw drops at the same x";
  spawner->boundingBox = {0, 0};
  EXPECT_FLOAT_EQ(spawner->DropPoint(7).x, 5.0f);
  // DropPoint itself turns the type to Point when it meets an empty box, so this check has to
  // follow the call above.
  EXPECT_EQ(spawner->type, GunSpawner::SpawnType::Point);
}

TEST_F(SpawnerTest, AnEffectDelaysTheItemButNotTheClock) {
  Pool("Gun_Pistol");
  GunSpawner* spawner = MakeSpawner({0, 3});
  spawner->effectSpawnDelay = 0.5f;
  // The draw is made by hand, long before the 3 s start delay ends, so the one gun counted below
  // can only come from this call.
  spawner->SelectGun(1);
  EXPECT_EQ(spawner->dropped, 0);
  Run(0.6f);
  EXPECT_EQ(spawner->dropped, 1);
}

TEST_F(SpawnerTest, ABombHurtsEachFighterInItsCircleOnceAndNothingElse) {
  const engine::Vector2 mid = (player->ChestRB()->position() + dummy->ChestRB()->position()) * 0.5f;
  engine::GameObject* crate = engine::GameObject::Create("Crate");
  crate->transform()->setPosition(mid + engine::Vector2{0, 1});
  crate->AddComponent<engine::BoxCollider2D>()->setIsTrigger(true);
  auto* crateHealth = crate->AddComponent<HealthSystem::Health>();
  crateHealth->health = 50;
  Bomb* bomb = MakeBomb(mid, 0.2f);
  // The centre is midway between the two chests, so the distance to one plus 1.5 takes in both.
  // The crate, 1 above the centre, is inside too, which makes its unhurt health a real check.
  bomb->explosionCol->setRadius(engine::Vector2::Distance(mid, player->ChestRB()->position()) + 1.5f);
  const float playerBefore = player->health, dummyBefore = dummy->health;
  engine.Frame(kStep);
  bomb->gameObject()->SetActive(true);
  Run(0.1f);
  EXPECT_FALSE(bomb->exploded);
  Run(0.15f);
  ASSERT_TRUE(bomb->exploded);
  EXPECT_EQ(bomb->lastBlastHits, 2);
  ASSERT_TRUE(bomb->effects);
  // Read from the bomb and not written as a number, so the test holds when the damage is tuned.
  const float damage = bomb->effects->damage;
  EXPECT_FLOAT_EQ(playerBefore - player->health, damage) << "the full damage, once, wherever it stands";
  EXPECT_FLOAT_EQ(dummyBefore - dummy->health, damage);
  EXPECT_FLOAT_EQ(crateHealth->health, 50.0f) << "no fighter, no damage";
  Run(0.2f);
  EXPECT_FALSE(bomb->gameObject()->activeSelf()) << "switched off after the blast";
  EXPECT_FALSE(bomb->explosionCol->enabled());
}

TEST_F(SpawnerTest, ABombWithNoFuseExplodesOnTheFirstFrame) {
  Bomb* bomb = MakeBomb({0, 20}, 0);
  bomb->gameObject()->SetActive(true);
  // Switching the bomb on is not enough even with a fuse of 0; the blast waits for a frame.
  EXPECT_FALSE(bomb->exploded);
  engine.Frame(kFrame);
  EXPECT_TRUE(bomb->exploded);
}

TEST_F(SpawnerTest, TheBombRainThrowsABombEveryDelayAndGoesOnAfterAPoolMiss) {
  engine::GameObject* go = engine::GameObject::Create("BombRain");
  go->SetActive(false);
  go->transform()->setPosition({0, 6});
  auto* rain = go->AddComponent<EndBombsSpawner>();
  rain->bombPrefab.name = "NoSuchBomb";  // nothing comes back: the first throw misses
  // Throws are due at about 0.5 s, 0.9 s and 1.3 s. The runs stop at 0.6 s, after the miss, then
  // at 1.0 s and 1.4 s, after one and two bombs.
  rain->delay = 0.5f;
  rain->spawnDelay = 0.4f;
  rain->spawnSize = {6, 0};
  rain->maxXForce = 1;
  go->SetActive(true);
  Run(0.6f);
  EXPECT_EQ(rain->thrown, 0);
  rain->bombPrefab.name = "Bomb";  // the game's bomb template
  Run(0.4f);
  EXPECT_EQ(rain->thrown, 1) << "the next bomb comes after a miss";
  Run(0.4f);
  EXPECT_EQ(rain->thrown, 2);
  const std::vector<Bomb*> live = engine::FindObjectsOfType<Bomb>();
  ASSERT_EQ(live.size(), 2u);
  for (Bomb* b : live) {
    // Half the area's width is 3; the remaining 1 leaves room for the sideways force.
    EXPECT_NEAR(b->transform()->position().x, 0.0f, 4.0f) << "thrown from the rain's area";
    EXPECT_LT(b->transform()->position().y, 6.1f);
  }
  go->SetActive(false);
  // Long enough for two more throws at 0.4 s each, had the rain kept its clock.
  Run(1.0f);
  EXPECT_EQ(rain->thrown, 2) << "switched off, it throws no more";
}

TEST_F(SpawnerTest, BadViewIdsFromAPeerAreIgnored) {
  GunSpawner* spawner = MakeSpawner({0, 3});
  // An id that belongs to no view here. The next call uses a real view whose object is not a gun,
  // so both ways a lookup can go wrong are tried.
  spawner->SetGunActiveNetwork(987654);
  auto* view = player->GetComponent<engine::NetworkView>();
  if (view) spawner->SetGunActiveNetwork(view->viewId);  // a fighter is no pooled gun
  EXPECT_EQ(spawner->dropped, 0);
  engine::GameObject* go = engine::GameObject::Create("BombRain");
  auto* rain = go->AddComponent<EndBombsSpawner>();
  rain->SetBombNetwork(987654, 1);
  EXPECT_EQ(rain->thrown, 0);
}

}  // namespace
}  // namespace Brawler::Testing
