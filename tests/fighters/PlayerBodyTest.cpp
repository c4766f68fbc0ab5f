// The fighter body's rules on a small rig (a chest body over static ground): the brake, the
// height-keeping pull, the velocity limits, jump timing, wall jumps, the limp fall and the jet boost;
// the contact sensor's counting; the fists' reversed limits; a knuckle touching its own fighter; the
// aim target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fighters/ChildCollision.h"
#include "fighters/FightersRegistration.h"
#include "fighters/GunPosition.h"
#include "fighters/Health.h"
#include "fighters/InputManager.h"
#include "fighters/Knuckle.h"
#include "fighters/MeleeCon.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpringBone.h"
#include "tests/fighters/ArenaFixture.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

using Person::Player;

// Each test gets a fresh engine with a chest of mass 2 at height 1, over ground whose top is at y
// 0 (centre -0.5, height 1). The balance and movement numbers set in SetUp are the ones the
// expected values are worked from, so changing one of them here means working those values out
// again.
class PlayerRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = engine.AddModule<engine::PhysicsWorld>(FighterPhysics());
    RegisterFighters();
    ground = MakeGround({0, -0.5f}, {20, 1});
    engine::GameObject* go = engine::GameObject::Create("Rig");
    go->setLayer(kBody);
    go->setTag("Player");
    go->transform()->setPosition({0, 1});
    chest = go->AddComponent<engine::Rigidbody2D>();
    chest->setMass(2);
    go->AddComponent<engine::BoxCollider2D>()->setSize({0.4f, 0.4f});
    go->AddComponent<Targets::Target>();
    go->AddComponent<Managers::InputManager>();
    player = go->AddComponent<Player>();
    player->iBalance.chestRb = chest;
    player->iBalance.desiredHeight = 1.5f;
    player->iBalance.pullUpForce = 300;
    player->iBalance.leadTime = 0;
    player->iMove.stopVel = 0.3f;
    player->iMove.maxVelX = 5;
    player->iMove.jumpForce = 6;
    player->IsGameStart = true;
    engine.Frame(0.0f);
  }

  engine::BoxCollider2D* MakeGround(engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* g = engine::GameObject::Create("Ground");
    g->setLayer(kGround);
    g->transform()->setPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->setSize(size);
    return box;
  }

  void Step() { engine.Frame(0.02f); }

  engine::Engine engine;
  ScopedTuning tuning;
  engine::PhysicsWorld* world = nullptr;
  engine::BoxCollider2D* ground = nullptr;
  engine::Rigidbody2D* chest = nullptr;
  Player* player = nullptr;
};

// With stopVel at 0.3, a chest at 0.2 is slower than one brake step and goes to zero on both axes.
// At 1.0 it loses 0.3 and keeps 0.7, and its vertical 3 is left alone. The negative cases check
// that the brake works toward zero from either side.
TEST_F(PlayerRigTest, BrakeStopsSlowChestsDeadAndSlowsFastOnesByStopVel) {
  struct Case {
    float vx;
    engine::Vector2 expected;
  };
  player->iBalance.isGroundHit = true;
  for (Case c : {Case{0.2f, {0, 0}}, Case{-0.2f, {0, 0}}, Case{1.0f, {0.7f, 3}}, Case{-1.0f, {-0.7f, 3}}}) {
    chest->setVelocity({c.vx, 3});
    player->CharacterStop();
    EXPECT_NEAR(chest->velocity().x, c.expected.x, 1e-5) << c.vx;
    EXPECT_NEAR(chest->velocity().y, c.expected.y, 1e-5) << c.vx << ": a dead stop stops both axes";
  }
  player->rightPressed = true;
  chest->setVelocity({1, 0});
  player->CharacterStop();
  EXPECT_EQ(chest->velocity().x, 1) << "no brake while a direction is held";
}

// The wait is counted in calls of one fixed step each. A wait of 0.5 s with steps of 0.02 s, for
// example, would be 25 calls: after 24 the brake must still be off, and after 26 it must be on.
// The one call to spare absorbs rounding in the summed time, and stopTimer must be back at 0 by
// then.
TEST_F(PlayerRigTest, AfterAPunchTheBrakeStaysOffForCharStopTimer) {
  const float wait = tuning.settings().charStopTimer;
  player->AfterPunch();
  EXPECT_FALSE(player->enableStop);
  const int steps = static_cast<int>(std::ceil(wait / engine::Time::fixedDeltaTime()));
  for (int i = 0; i < steps - 1; ++i) player->CharacterStopTimer();
  EXPECT_FALSE(player->enableStop);
  player->CharacterStopTimer();
  player->CharacterStopTimer();
  EXPECT_TRUE(player->enableStop);
  EXPECT_EQ(player->stopTimer, 0);
}

TEST_F(PlayerRigTest, HeightPullGrowsWithTheErrorUpToThreeTenthsThenStaysFull) {
  world->setGravity({0, 0});
  // Ground top is at 0: the wanted height is desiredHeight. Returns the pull as a force.
  auto pullAt = [&](float height, float vy) {
    chest->setVelocity({0, vy});
    chest->setPosition({0, height});
    engine::Physics2D::SyncTransforms();
    player->GetHeight();
    // The pull shows only as a change of velocity, so it is turned back into a force as mass times
    // change over one fixed step. With mass 2 and a step of 0.02 s, a gain of 1.5 would read as
    // 150.
    return (chest->velocity().y - vy) * chest->mass() / engine::Time::fixedDeltaTime();
  };
  const float wanted = player->iBalance.desiredHeight;
  const float full = player->iBalance.pullUpForce;
  struct Case {
    float error;
    float expected;
  };
  // The share of the full pull is the error divided by 0.3, capped at 1: 0.03 gives a tenth, 0.15
  // a half (150 of 300), and 0.6 no more than 0.3 does.
  for (Case c : {Case{0.15f, 0.5f}, Case{0.3f, 1}, Case{0.6f, 1}, Case{0.03f, 0.1f}}) {
    EXPECT_NEAR(pullAt(wanted - c.error, 0), full * c.expected, full * 0.01f) << c.error;
    EXPECT_TRUE(player->iBalance.isGroundHit);
  }
  EXPECT_NEAR(pullAt(wanted, 0), 0, 1e-3) << "no error, no pull";
  EXPECT_GE(player->diff, 0) << "and it counts as upward";
  player->iBalance.leadTime = 0.1f;
  // The lead judges the error where the chest is about to be: 0.05 below the wanted height and
  // rising at 2 for 0.1 s gives 0.05 - 0.2 = -0.15, which is half the full pull, downward.
  EXPECT_NEAR(pullAt(wanted - 0.05f, 2.0f), -full * 0.5f, full * 0.01f) << "rising fast, it is held back";
  // The lead is still 0.1 here but adds nothing at zero speed, so the missing pull comes from the
  // height alone; isGroundHit has to drop along with it.
  EXPECT_EQ(pullAt(wanted + 0.2f, 0), 0) << "beyond the ray's reach nothing pulls";
  EXPECT_FALSE(player->iBalance.isGroundHit);
}

TEST_F(PlayerRigTest, FastRisesAreLoweredByAThirdOfStopVelTwoEachStep) {
  player->iMove.stopVel = 0.3f;
  chest->setVelocity({0, 30});
  int corrections = 0;
  // The cap of 100 ends the loop should ClampVelocity ever stop lowering the speed; the test then
  // fails on the count instead of hanging.
  while (chest->velocity().y > Player::kMaxRiseSpeed && corrections < 100) {
    const float before = chest->velocity().y;
    player->ClampVelocity();
    EXPECT_NEAR(before - chest->velocity().y, 0.2f, 1e-4);
    ++corrections;
  }
  // Ten corrections of 0.2 take 30 down to about 28, while nine leave 28.2, so this count also
  // pins kMaxRiseSpeed between those two.
  EXPECT_EQ(corrections, 10);
  chest->setVelocity({7, 0});
  player->ClampVelocity();
  // The limit is approached in steps, not cut to: 7 becomes 6.7, which is still above maxVelX 5.
  EXPECT_NEAR(chest->velocity().x, 6.7f, 1e-4) << "one correction of stopVel beyond maxVelX";
}

TEST_F(PlayerRigTest, JumpTiming) {
  auto press = [&] {
    player->jumpPressed = true;
    player->Jump({});
  };
  // Runs frames of 0.01 s. The allowance of 1e-4 keeps rounding in t from adding a frame, so 0.05
  // s is five frames.
  auto wait = [&](float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.01f) engine.Frame(0.01f);
  };
  ASSERT_FALSE(player->jumping);
  press();
  EXPECT_TRUE(player->jumping);
  EXPECT_FALSE(player->doubleJumping);
  wait(0.05f);
  // From zero velocity, any speed the next press gave would show at once.
  chest->setVelocity({});
  press();
  EXPECT_EQ(chest->velocity().y, 0) << "0.05 s after a jump a press does nothing";
  EXPECT_FALSE(player->doubleJumping);
  // Together with the 0.05 s before, this makes 0.12 s since the first jump, so the shortest gap
  // that allows a double jump lies somewhere between the two.
  wait(0.07f);
  press();
  EXPECT_TRUE(player->doubleJumping) << "0.12 s after the jump a press double-jumps";
  EXPECT_NEAR(chest->velocity().y, player->iMove.jumpForce, 1e-4);
  wait(0.5f);
  chest->setVelocity({});
  // A touched platform side would allow another jump even after both are used, so it is ruled out
  // before the third press.
  player->touchSide = false;
  press();
  EXPECT_LT(chest->velocity().y, player->iMove.jumpForce) << "a third press does nothing in the air";
}

TEST_F(PlayerRigTest, APlatformTouchedFromBelowKeepsTheJumpsUsedButTheGroundGivesThemBack) {
  // One sensor, a head above the chest, and a walkable box touching it from above or from below.
  engine::GameObject* headGo = engine::GameObject::Create("Head", player->transform());
  headGo->transform()->setPosition({0, 1.5f});
  auto* head = headGo->AddComponent<ChildCollision>();
  // With this one sensor as the whole list, CheckForPlatform judges by the head's contacts alone.
  player->childCol = {head};
  // The head is at y 1.5. This box spans 1.65 to 1.95 and so lies above it, and the next spans
  // 1.05 to 1.35 and lies below. Both are centred at x -6, well away from the rig, because the
  // contacts are reported by hand and not made by physics.
  engine::BoxCollider2D* ceiling = MakeGround({-6, 1.8f}, {3, 0.3f});
  engine::BoxCollider2D* floor = MakeGround({-6, 1.2f}, {3, 0.3f});

  head->ContactBegan(ceiling, true, false);
  player->jumping = player->doubleJumping = true;
  player->CheckForPlatform();
  EXPECT_TRUE(player->touchGround) << "he may still get up from there";
  EXPECT_TRUE(player->jumping) << "a head against a platform's underside gives no jump back";
  EXPECT_TRUE(player->doubleJumping);
  EXPECT_FALSE(player->CanJump());

  // The contact with the underside is still counted here: one walkable box below the part is
  // enough to give the jumps back, whatever else it touches.
  head->ContactBegan(floor, true, false);
  player->CheckForPlatform();
  EXPECT_FALSE(player->jumping) << "ground under the part ends the jump";
  EXPECT_FALSE(player->doubleJumping);

  head->ContactEnded(ceiling);
  head->ContactEnded(floor);
  player->CheckForPlatform();
  EXPECT_FALSE(player->touchGround);
}

// Both jumps are marked as used, and the side still allows one more. The jump replaces the
// velocity instead of adding to it: (3, -1) becomes (0, 6), so the fighter leaves the side
// straight up.
TEST_F(PlayerRigTest, APlatformSideAllowsAJumpStraightUpEvenAfterADoubleJump) {
  player->jumping = true;
  player->doubleJumping = true;
  player->touchSide = true;
  chest->setVelocity({3, -1});
  player->jumpPressed = true;
  player->Jump({});
  EXPECT_EQ(chest->velocity().x, 0);
  EXPECT_NEAR(chest->velocity().y, player->iMove.jumpForce, 1e-4);
}

// The tilt counts in both directions: 50 degrees keeps the balance, -65 loses it. maintainHeight
// is the state that changes, and once it is off, CharacterGetUp turns it on again only when
// touchGround and a pressed direction come together.
TEST_F(PlayerRigTest, TiltedBeyondSixtyDegreesWhileJumpingGoesLimpUntilADirectionIsPressedOnTheGround) {
  player->jumping = true;
  chest->setRotation(50);
  player->MidAirRotationControl();
  EXPECT_TRUE(player->iBalance.maintainHeight);
  chest->setRotation(-65);
  player->MidAirRotationControl();
  EXPECT_FALSE(player->iBalance.maintainHeight);
  player->touchGround = true;
  player->CharacterGetUp();
  EXPECT_FALSE(player->iBalance.maintainHeight) << "no direction pressed";
  player->leftPressed = true;
  player->CharacterGetUp();
  EXPECT_TRUE(player->iBalance.maintainHeight);
}

// Two methods share the work: DjetPack takes gravity off the chest, and SideMovement, with no
// direction pressed, clears the speed of (2, 2) that would otherwise carry it on. DjetPackEnd must
// put the gravity scale back to 1.
TEST_F(PlayerRigTest, WithTheJetBoostAndTheStickReleasedTheFighterHangs) {
  player->DjetPack();
  EXPECT_EQ(chest->gravityScale(), 0);
  chest->setVelocity({2, 2});
  player->SideMovement();
  EXPECT_EQ(chest->velocity().x, 0);
  EXPECT_EQ(chest->velocity().y, 0);
  player->DjetPackEnd();
  EXPECT_EQ(chest->gravityScale(), 1) << "gravity comes back by body name";
}

TEST_F(PlayerRigTest, EachMirroredTransformNegatesTheHangingPartsStiffnessOnce) {
  // A tail hanging off the rig, and drawings whose x scale follows the facing.
  engine::GameObject* tail = engine::GameObject::Create("Tail", player->transform());
  engine::GameObject::Create("Tip", tail->transform())->transform()->setLocalPosition({0.3f, 0});
  auto* chain = tail->AddComponent<engine::SpringBone>();
  chain->setStiffnessForce(80);
  player->iAnimation.springManager = {chain};
  for (int mirrored : {0, 1, 2}) {
    SCOPED_TRACE(std::to_string(mirrored) + " mirrored transforms");
    // Drawings from earlier rounds stay children of the player, but once off this list they no
    // longer count as mirrored.
    player->iAnimation.transformToFlip.clear();
    for (int i = 0; i < mirrored; ++i)
      player->iAnimation.transformToFlip.emplace_back(
          engine::GameObject::Create("Drawing", player->transform())->transform());
    // Each mirrored transform turns the sign once, so pairs cancel: none or two leave 80, one
    // gives -80.
    const float sign = mirrored % 2 ? -1.0f : 1.0f;
    player->MoveToTheLeft();
    EXPECT_FLOAT_EQ(chain->stiffnessForce(), 80 * sign);
    for (const auto& t : player->iAnimation.transformToFlip) EXPECT_EQ(t->localScale().x, -1);
    player->MoveToTheRight();
    EXPECT_FLOAT_EQ(chain->stiffnessForce(), 80) << "turning back restores it";
    for (const auto& t : player->iAnimation.transformToFlip) EXPECT_EQ(t->localScale().x, 1);
  }
}

TEST_F(PlayerRigTest, ContactSensorCountsItsContacts) {
  // A box resting across two walkable grounds stays on the ground when one of them goes.
  engine::BoxCollider2D* left = MakeGround({29.1f, -0.5f}, {1.6f, 1});
  engine::BoxCollider2D* other = MakeGround({30.9f, -0.5f}, {1.6f, 1});
  engine::GameObject* plank = engine::GameObject::Create("Plank");
  plank->transform()->setPosition({30, 0.3f});
  plank->AddComponent<engine::Rigidbody2D>();
  plank->AddComponent<engine::BoxCollider2D>()->setSize({3, 0.2f});
  auto* sensor = plank->AddComponent<ChildCollision>();
  engine.RunFrames(50, 0.02f);
  ASSERT_EQ(sensor->walkableContacts(), 2);
  engine::Object::Destroy(left->gameObject());
  // Two frames are enough for the contact to end, but too few for the plank, whose centre at x 30
  // is not over the remaining ground, to tip away from it.
  engine.RunFrames(2, 0.02f);
  EXPECT_TRUE(sensor->touchWalkable) << "one walkable contact is left";
  EXPECT_EQ(sensor->walkableContacts(), 1);
  // The first ground was destroyed and this one is only disabled: the count has to come down
  // either way.
  other->setEnabled(false);
  engine.RunFrames(2, 0.02f);
  EXPECT_FALSE(sensor->touchWalkable);
}

TEST(ContactSensor, SidesAndRepeatedContactsWithOneCollider) {
  engine::Engine engine;
  ChildCollision* sensor = engine::GameObject::Create("Part")->AddComponent<ChildCollision>();
  // These addresses are made up and serve as identities alone. The test holds only as long as
  // ContactBegan and ContactEnded compare the pointers without reading through them.
  auto* a = reinterpret_cast<engine::Collider2D*>(0x10);
  auto* b = reinterpret_cast<engine::Collider2D*>(0x20);
  sensor->ContactBegan(a, true, false);
  sensor->ContactBegan(a, true, false);  // a second shape of the same collider
  sensor->ContactBegan(b, false, true);
  EXPECT_TRUE(sensor->touchWalkable);
  EXPECT_TRUE(sensor->touchSide);
  // The first collider began twice, so one end leaves a contact and only the second clears
  // touchWalkable.
  sensor->ContactEnded(a);
  EXPECT_TRUE(sensor->touchWalkable);
  sensor->ContactEnded(a);
  EXPECT_FALSE(sensor->touchWalkable);
  EXPECT_TRUE(sensor->touchSide);
  sensor->ContactEnded(b);
  sensor->ContactEnded(b);  // an unknown end changes nothing
  EXPECT_FALSE(sensor->touchSide);
}

// The aim target among the match's fighters: the nearest living one other than the aiming fighter,
// chosen every third frame and kept on the frames between while it lives (they need no list).
TEST(AimTarget, TheNearestLivingOneIsChosenEveryThirdFrameAndKeptBetweenWhileItLives) {
  engine::Engine engine;
  auto fighter = [](const char* name, engine::Vector2 at, float health) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    auto* target = go->AddComponent<Targets::Target>();
    auto* h = go->AddComponent<HealthSystem::Health>();
    target->health = h;
    h->health = health;
    return target;
  };
  Targets::Target* self = fighter("Self", {0, 0}, 100);
  Targets::Target* far = fighter("Far", {5, 0}, 100);
  Targets::Target* near = fighter("Near", {-2, 0}, 100);
  Targets::Target* dead = fighter("Dead", {1, 0}, 0);
  // From the aiming fighter at 0, the dead one is 1 away, near is 2 and far is 5, so near wins
  // only if the dead are skipped. The null entry has to be passed over as well.
  const std::vector<Targets::Target*> all{self, nullptr, far, near, dead};
  // Runs at least one frame, then goes on until the frame number is a multiple of three, or is
  // not, as asked. Two calls in a row therefore never stay on the same frame.
  auto toFrame = [&engine](bool third) {
    do engine.Frame(1.0f / 60.0f);
    while ((engine::Time::frameCount() % 3 == 0) != third);
  };
  engine::Ref<Targets::Target> kept;

  toFrame(true);
  EXPECT_EQ(GunPosition::KeptAim(kept), nullptr) << "nothing kept yet";
  EXPECT_EQ(GunPosition::AimTarget(kept, self, all), near) << "the dead one and the fighter himself are passed over";
  // At 0.5 away, far is now nearer than near at 2, yet the kept target has to hold until the next
  // third frame.
  far->transform()->setPosition({0.5f, 0});
  toFrame(false);
  EXPECT_EQ(GunPosition::KeptAim(kept), near);
  EXPECT_EQ(GunPosition::AimTarget(kept, self, all), near) << "kept between the third frames";
  toFrame(true);
  EXPECT_EQ(GunPosition::KeptAim(kept), nullptr);
  EXPECT_EQ(GunPosition::AimTarget(kept, self, all), far) << "chosen again";
  // Death overrides the frame rule. This is a frame between, but KeptAim empties the reference,
  // and with nothing kept AimTarget chooses at once; near is the only living candidate left.
  far->health->health = 0;
  toFrame(false);
  EXPECT_EQ(GunPosition::KeptAim(kept), nullptr) << "a kept target that died is forgotten";
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_EQ(GunPosition::AimTarget(kept, self, all), near);
}

}  // namespace
}  // namespace Brawler::Testing
