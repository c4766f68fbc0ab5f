// The homing projectiles and the ameba in the practice arena: the dragon bullet's reach and speed
// cap (and a reused bullet starting afresh), the crab's rays, its walking sign on floors and
// ceilings, its timings (sense on, death look, the blast after a touch, once), and the ameba's blast,
// which hurts each damageable on its aim's layer once and spares its picker.
#include <cmath>

#include "fighters/Health.h"
#include "platform/core/Time.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/DragonGunBullet.h"
#include "weapons/ExplosionCon.h"
#include "weapons/SuperAmeba.h"

namespace Brawler::Testing {
namespace {

class HomingTest : public GunTest {
 protected:
  void SetUp() override {
    GunTest::SetUp();
    engine.Frame(kFrame);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine::Time::fixedDeltaTime());
  }
  /// A projectile of that template shot by the player with the dummy as its only target.
  engine::GameObject* Shoot(const std::string& prefab, engine::Vector2 at, engine::Vector2 velocity,
                            bool targets = true) {
    engine::GameObject* go = engine::Prefabs::Instantiate(prefab, at, 0);
    EXPECT_NE(go, nullptr) << prefab;
    if (!go) return nullptr;
    go->SetActive(true);
    auto* c = go->GetComponent<Weapons::CollisionEffectsController>();
    c->shootedUnit = player->current.get();
    if (targets) c->targetTransform = {player->current.get(), dummy->current.get()};
    if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) {
      rb->setPosition(at);
      rb->setVelocity(velocity);
    }
    return go;
  }
};

TEST_F(HomingTest, ADragonBulletHomesOnlyWithinReachAndNeverFasterThanItsFirstHomingSpeed) {
  const engine::Vector2 target = dummy->transform()->position();
  // Far away it flies straight.
  engine::GameObject* far = Shoot("DragonBullet", target + engine::Vector2{-40, 6}, {0, 5});
  auto* farBody = far->GetComponent<engine::Rigidbody2D>();
  Steps(3);
  EXPECT_NEAR(farBody->velocity().x, 0, 1e-4);
  EXPECT_EQ(far->GetComponent<Weapons::DragonGunBullet>()->startMagn, 0);
  // Within reach it bends toward the dummy and keeps its speed at most.
  engine::GameObject* near = Shoot("DragonBullet", target + engine::Vector2{-1.5f, 1.5f}, {0, 4});
  auto* dragon = near->GetComponent<Weapons::DragonGunBullet>();
  auto* body = near->GetComponent<engine::Rigidbody2D>();
  float most = 0;
  for (int i = 0; i < 10; ++i) {
    Steps(1);
    most = std::max(most, body->velocity().magnitude());
  }
  EXPECT_NEAR(dragon->startMagn, 4, 0.2f);
  EXPECT_LE(most, dragon->startMagn + 1e-3f);
  EXPECT_GT(body->velocity().x, 0);
  // Reused, it homes from its new speed.
  near->SetActive(false);
  near->SetActive(true);
  EXPECT_EQ(dragon->startMagn, 0);
}

TEST_F(HomingTest, ACrabWalksTowardItsTargetOnFloorsAndCeilingsAlike) {
  struct Case {
    float crabX, targetX;
    bool upsideDown;
    float sign;
  };
  for (const Case c : {Case{0, 5, false, 1}, Case{0, -5, false, -1}, Case{0, 5, true, -1}, Case{0, -5, true, 1}})
    EXPECT_EQ(Weapons::CrabController::WalkSpeed(3, c.crabX, c.targetX, c.upsideDown), 3 * c.sign)
        << c.crabX << " to " << c.targetX << (c.upsideDown ? " upside down" : "");
}

TEST_F(HomingTest, ACrabsRaysFollowItsOwnAxes) {
  engine::GameObject* go = Shoot("CrabBullet", {0, 5}, {0, 0});
  auto* crab = go->GetComponent<Weapons::CrabController>();
  go->GetComponent<engine::Rigidbody2D>()->setRotation(90);  // on a wall: its up is world left
  engine.Frame(0);
  const auto& d = crab->downRayProperties;
  const auto down = crab->DownRay(true);
  EXPECT_NEAR(down.direction.x, 1, 1e-4);
  EXPECT_NEAR(down.origin.x, -d.originOffsetY, 1e-3);
  EXPECT_NEAR(down.origin.y, 5 + d.distanceFromCenter, 1e-3);
  const auto side = crab->SideRay(false);
  EXPECT_NEAR(side.direction.y, -1, 1e-4);
  EXPECT_FLOAT_EQ(side.length, crab->horizontalRayProperties.rayLength);
}

TEST_F(HomingTest, ACrabSensesAfterItsDelayLooksDeadBeforeItsFuseAndExplodesOnceAfterATouch) {
  // Without targets it is not steered: it stays where it lands.
  engine::GameObject* go = Shoot("CrabBullet", {player->transform()->position().x - 3, 0.25f}, {0, 0}, false);
  auto* crab = go->GetComponent<Weapons::CrabController>();
  auto* blast = go->GetComponent<Weapons::ExplosionCon>();
  ASSERT_TRUE(crab && blast && crab->trigger);
  EXPECT_FALSE(crab->trigger->enabled());
  Run(blast->startDamageDelay - 0.05f);
  EXPECT_FALSE(crab->trigger->enabled());
  Run(0.1f);
  EXPECT_TRUE(crab->trigger->enabled());
  // Dropped, it lands (on its side, as it fell), gets up and stands on the floor.
  Run(0.5f);
  EXPECT_TRUE(crab->landed);
  EXPECT_NEAR(std::remainder(go->transform()->rotation(), 360.0f), 0, 15);
  EXPECT_FALSE(crab->stopped);
  // A touch: the death look at once, the blast 0.4 s later, once.
  crab->OnTriggerEnter2D(dummy->GetComponent<engine::Collider2D>());
  EXPECT_TRUE(crab->stopped);
  Run(Weapons::CrabController::kTouchDelay - 0.1f);
  EXPECT_FALSE(blast->exploded);
  Run(0.15f);
  EXPECT_TRUE(blast->exploded);
  crab->ShowDeathAndExplode();
  Run(0.5f);
  EXPECT_FALSE(go->activeSelf());

  // Untouched, its death look comes 0.35 s before its fuse ends.
  engine::GameObject* other = Shoot("CrabBullet", {player->transform()->position().x - 3, 0.25f}, {0, 0}, false);
  auto* second = other->GetComponent<Weapons::CrabController>();
  auto* fuse = other->GetComponent<Weapons::ExplosionCon>();
  Run(fuse->timeToExplosion - Weapons::CrabController::kDeathLookLead - 0.1f);
  EXPECT_FALSE(second->stopped);
  Run(0.2f);
  EXPECT_TRUE(second->stopped);
  EXPECT_FALSE(fuse->exploded);
  Run(0.3f);
  EXPECT_TRUE(fuse->exploded);
}

TEST_F(HomingTest, TheAmebasBlastHurtsEachDamageableOnItsAimsLayerOnce) {
  engine::GameObject* go = engine::Prefabs::Instantiate("Ameba", dummy->transform()->position(), 0);
  ASSERT_NE(go, nullptr);
  auto* ameba = go->GetComponent<Boosts::SuperAmeba>();
  ameba->data.amebaDamage = 30;
  ameba->StartHunting(player->current.get(), 0, 8, 50);
  ASSERT_EQ(ameba->currentAim.get(), dummy->current.get());
  EXPECT_EQ(go->layer(), player->gameObject()->layer());
  // The player stands in the blast too, on another layer.
  for (engine::Rigidbody2D* b : player->BodyRB())
    b->setPosition(b->position() + (dummy->transform()->position() - player->transform()->position()) * 0.8f);
  engine.Frame(0);
  const float playerBefore = player->GetHealth();
  ameba->Exp();
  EXPECT_EQ(ameba->lastBlastHits, 1);
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 70);
  EXPECT_FLOAT_EQ(player->GetHealth(), playerBefore);
  ameba->Exp();  // once
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 70);
  Run(ameba->explosionTime + 0.1f);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(HomingTest, AnAmebaShotToZeroExplodesAndOneWithoutAPickerIsSwitchedOff) {
  engine::GameObject* go = engine::Prefabs::Instantiate("Ameba", {0, 6}, 0);
  auto* ameba = go->GetComponent<Boosts::SuperAmeba>();
  ameba->StartHunting(nullptr, 250, 8, 50);
  EXPECT_FALSE(go->activeSelf());
  ameba->StartHunting(player->current.get(), 250, 8, 50);
  ameba->TakeDamage(30, nullptr, 0);
  EXPECT_FALSE(ameba->isExplouded);
  ameba->TakeDamage(30, nullptr, 0);
  EXPECT_TRUE(ameba->isExplouded);
  EXPECT_EQ(ameba->explosions, 1);
}

}  // namespace
}  // namespace Brawler::Testing
