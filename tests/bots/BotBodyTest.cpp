// The bot's body: the jump rule of the path following, the brake, the speed limit, the aiming
// routines and the pickup handlers.
#include <gtest/gtest.h>

#include "bots/EventManager.h"
#include "bots/FieldOfView.h"
#include "fighters/ChildCollision.h"
#include "match/Mark.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/bots/BotFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Bot;
using ArtificialIntelligence::Commands::Command;
using ArtificialIntelligence::Events::EventManager;
using V = engine::Vector2;

// Drives one bot's body by calling its movement, aiming and pickup code directly, with its
// commander disabled so that no decision of its own interferes. SetUp lets the bot stand and then
// sets the movement numbers the velocity expectations are computed from. The parameterized suites
// build on this fixture, and BotAimTest adds a player as the combat target. Timed routines advance
// only while frames run, so a check made straight after a call sees the state before any waiting
// is done.
class BotBodyTest : public BotTest {
 protected:
  void SetUp() override {
    BotTest::SetUp();
    bot = MakeBot({-6, 1.2f});
    ASSERT_NE(bot, nullptr);
    // The body alone: the brain makes no decisions here.
    bot->commander->setEnabled(false);
    // Half a second is 25 frames of 0.02 s. The later checks of tilt, footing and jumping assume a
    // bot that has already settled on the ground.
    Run(0.5f);  // stand
    chest = bot->ChestRB();
    // The movement defaults of a bot.
    bot->iMove.horSpeed = 60;
    // A jump takes this as its whole vertical speed, while the horizontal speed is scaled by the
    // direction: a step of (0.3, 0.6) gives 0.3 * 60 = 18 across and 80 up, not 48.
    bot->iMove.jumpForce = 80;
    bot->iMove.maxVelX = 10;
    bot->iMove.stopVel = 0.3f;
  }
  Bot* bot = nullptr;
  engine::Rigidbody2D* chest = nullptr;
};

TEST_F(BotBodyTest, TheTemplateIsABotOfItsHero) {
  EXPECT_EQ(bot->current->type, Targets::TargetType::Bot);
  EXPECT_EQ(bot->current->heroType, HeroType::Ninja);
  EXPECT_EQ(bot->current->bot.get(), bot);
  EXPECT_EQ(bot->bot.get(), bot);
  EXPECT_EQ(bot->gunPos->type, GunPosition::CharacterType::Bot);
  EXPECT_TRUE(bot->commander && bot->targeting && bot->sight && bot->raycastObjects);
  EXPECT_EQ(bot->grid.get(), grid);
  EXPECT_EQ(bot->inputManager.get(), nullptr);
  // The hittable parts: its own body and those of its direct children.
  EXPECT_EQ(bot->bodyRB.size(), 10u);
  EXPECT_LT(bot->TiltFromUpright(), 15.0f);
}

// Built on BotTest because BotBodyTest has already run frames by the time a test begins, and the
// marker has to be seen while it is still on.
TEST_F(BotTest, ABotSwitchesItsHeadMarkerOffAtStartAndThePlayerKeepsHis) {
  Bot* bot = MakeBot({-6, 1.2f});
  Person::Player* player = Player({1, 1.2f});
  ASSERT_NE(bot, nullptr);
  Matches::Mark* botMark = Matches::Mark::Of(bot->current.get());
  Matches::Mark* playerMark = Matches::Mark::Of(player->GetComponent<Targets::Target>());
  ASSERT_TRUE(botMark->gameObject()->activeSelf());
  // Exactly one frame: 0.02 / 0.02 + 0.5 is cut down to 1. That is enough for the bot's start code
  // to run.
  Run(kStep);
  EXPECT_FALSE(botMark->gameObject()->activeSelf());
  EXPECT_TRUE(playerMark->gameObject()->activeSelf());
}

TEST_F(BotBodyTest, APlatformTouchedFromBelowIsNoFootingButTheGroundIs) {
  // One sensor, the head's, and a walkable box pressed on it from above or from below.
  ChildCollision* head = bot->transform()->Find("Head")->gameObject()->GetComponent<ChildCollision>();
  ASSERT_NE(head, nullptr);
  // The other sensors are dropped from the list, since the feet stand on real ground and would end
  // the jump whatever the head touches.
  bot->childCol = {head};
  const float y = head->transform()->position().y;
  // The box is 0.3 thick and centred 0.3 above the head, so its underside lies 0.15 over the
  // head's centre. The floor below mirrors it.
  auto* ceiling = Box({-6, y + 0.3f}, {3, 0.3f})->GetComponent<engine::BoxCollider2D>();
  auto* floor = Box({-6, y - 0.3f}, {3, 0.3f})->GetComponent<engine::BoxCollider2D>();

  // The contact is reported by hand and no frame runs afterwards, so the physics step can neither
  // add contacts nor end this one.
  head->ContactBegan(ceiling, true, false);
  bot->jumping = true;
  bot->CheckForPlatform();
  EXPECT_TRUE(bot->touchGround) << "it may still get up from there";
  EXPECT_TRUE(bot->IsBotJumping()) << "a head against a platform's underside ends no jump";

  // The ceiling contact has not been ended, so one contact from below is enough to finish the jump
  // even while another presses from above.
  head->ContactBegan(floor, true, false);
  bot->CheckForPlatform();
  EXPECT_FALSE(bot->IsBotJumping()) << "ground under the part ends the jump";
}

// One path step and whether it should start a jump. A direction rising by 0.5 or more jumps by
// itself, a flatter one only with an obstacle ahead, and the jet boost suppresses both.
struct JumpCase {
  V direction;
  bool obstacleAhead;
  bool jetBoost;
  bool jumps;
};

class BotJumpTest : public BotBodyTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(BotJumpTest, APathStepJumpsWhenItRisesOrAnObstacleStandsAhead) {
  const JumpCase c = GetParam();
  // The step's near face is at -5.2 - 0.15 = -5.35, about 0.65 from the bot's centre, and its top
  // is at height 1.
  if (c.obstacleAhead) Box({-5.2f, 0.5f}, {0.3f, 1});  // a step right beside the bot
  bot->isDjetBoost = c.jetBoost;
  // A bot still in a jump would make the result meaningless, so the standing start is checked
  // first.
  ASSERT_FALSE(bot->IsBotJumping());
  bot->MovementSide(c.direction, {});
  EXPECT_EQ(bot->IsBotJumping(), c.jumps);
  // Without a jump the velocity depends on ordinary walking, so only the jump cases have exact
  // numbers.
  if (c.jumps && !c.jetBoost) {
    EXPECT_FLOAT_EQ(chest->velocity().x, c.direction.x * 60);
    EXPECT_FLOAT_EQ(chest->velocity().y, 80);
  }
}

// The pairs differ in one input at a time: 0.4 against 0.5 brackets the slope limit, 0.4 with and
// without a step shows the obstacle's part, and the last two repeat jumping cases under jet boost.
INSTANTIATE_TEST_SUITE_P(Steps, BotJumpTest,
                         ::testing::Values(JumpCase{{0.3f, 0.6f}, false, false, true},   // (18, 80)
                                           JumpCase{{0.3f, 0.4f}, false, false, false},  // too flat
                                           JumpCase{{0.3f, 0.4f}, true, false, true},    // a step ahead
                                           JumpCase{{0.3f, 0.5f}, false, false, true},   // the slope itself
                                           JumpCase{{0.3f, 0.9f}, false, true, false},   // jet boost
                                           JumpCase{{0.3f, 0.4f}, true, true, false}));

struct ObstacleCase {
  float gap;  // from the side point to the obstacle's face
  bool right;
  bool needJump;
};

class ObstacleSenseTest : public BotBodyTest, public ::testing::WithParamInterface<ObstacleCase> {};

// The limit is rayLenght * fraction = 5 * 0.5 = 2.5, so a gap of 2.4 asks for a jump and 2.6 does
// not, although the ray itself would still reach it.
TEST_P(ObstacleSenseTest, AnObstacleWithinHalfTheRayAheadAsksForAJump) {
  const ObstacleCase c = GetParam();
  auto* sense = bot->raycastObjects.get();
  sense->rayLenght = 5;
  sense->fraction = 0.5f;
  const engine::Transform* side = c.right ? sense->rightPoint.get() : sense->leftPoint.get();
  ASSERT_NE(side, nullptr);
  const V from = side->position();
  const float face = from.x + (c.right ? c.gap : -c.gap);
  // The box is 1 wide, so its centre goes half a unit beyond the face to leave exactly the wanted
  // gap.
  Box({face + (c.right ? 0.5f : -0.5f), from.y}, {1, 1});
  // Starts as the opposite of the expected answer, so Check has to write the result in both cases;
  // leaving the variable untouched would fail.
  bool needJump = !c.needJump;
  sense->Check(needJump, c.right ? 1.0f : -1.0f);
  EXPECT_EQ(needJump, c.needJump) << c.gap;
  // Reuses the variable, which may now be true, so this also shows that Check clears an earlier
  // answer.
  sense->Check(needJump, c.right ? -1.0f : 1.0f);
  EXPECT_FALSE(needJump) << "nothing on the other side";
}

INSTANTIATE_TEST_SUITE_P(Gaps, ObstacleSenseTest,
                         ::testing::Values(ObstacleCase{0.5f, true, true}, ObstacleCase{2.4f, true, true},
                                           ObstacleCase{2.6f, true, false}, ObstacleCase{4.5f, true, false},
                                           ObstacleCase{1.0f, false, true}, ObstacleCase{3.0f, false, false}));

TEST_F(BotBodyTest, NoNewJumpWhileTheTimerRunsAndTheTimerEndsAfterTwoTenthsInPhysicsSteps) {
  bot->MovementSide({0.3f, 0.6f}, {});
  ASSERT_TRUE(bot->jumpCo.IsRunning());
  // Replaces the speed of the first jump with 1, so that a second jump, which would set 80, cannot
  // be mistaken for what is left of the first.
  chest->setVelocity({0, 1});
  bot->Jump({1, 1});
  EXPECT_FLOAT_EQ(chest->velocity().y, 1) << "the running timer refuses the jump";
  // Nine frames make 0.18 s, just short of the 0.2 s timer. Two more make 0.22 s, which leaves a
  // frame of slack for rounding.
  engine.RunFrames(9, kStep);
  EXPECT_TRUE(bot->jumpCo.IsRunning());
  engine.RunFrames(2, kStep);
  EXPECT_FALSE(bot->jumpCo.IsRunning());
}

// The brake subtracts the full stopVel without stopping at zero: 0.2 - 0.3 = -0.1, so a slow bot
// ends up moving slightly the other way.
TEST_F(BotBodyTest, TheBrakeAlwaysTakesItsWholeStepOnceThePathHasEnded) {
  bot->isWalking = false;
  bot->enableStop = true;
  // The ground flag is set by hand because no frame runs here to refresh it.
  bot->iBalance.isGroundHit = true;
  chest->setVelocity({0.2f, 0});
  bot->CharacterStop();
  EXPECT_NEAR(chest->velocity().x, -0.1f, 1e-6f);
  bot->isWalking = true;
  chest->setVelocity({0.2f, 0});
  bot->CharacterStop();
  EXPECT_FLOAT_EQ(chest->velocity().x, 0.2f) << "no brake while walking a path";
}

// With maxVelX at 10, a speed of 15 becomes 10 and -15 becomes -10. The vertical 30 is well over
// the limit too, which shows that the clamp works on x alone.
TEST_F(BotBodyTest, HorizontalSpeedIsClampedExactlyAlsoWhenDead) {
  for (bool alive : {true, false}) {
    bot->alive = alive;
    chest->setVelocity({15, 30});
    bot->ClampHorizontalVelocity();
    EXPECT_FLOAT_EQ(chest->velocity().x, 10);
    EXPECT_FLOAT_EQ(chest->velocity().y, 30) << "the vertical speed is left alone";
    chest->setVelocity({-15, 0});
    bot->ClampHorizontalVelocity();
    EXPECT_FLOAT_EQ(chest->velocity().x, -10);
  }
}

TEST_F(BotBodyTest, WalkingFacesTheWayItGoes) {
  bot->WalkAnimationHandler({-1, 0});
  EXPECT_TRUE(bot->flip);
  EXPECT_TRUE(bot->isWalking);
  EXPECT_FALSE(bot->isPositiveMovement);
  bot->WalkAnimationHandler({1, 0});
  EXPECT_FALSE(bot->flip);
  EXPECT_TRUE(bot->isPositiveMovement);
  // The last living call left the bot facing right, so an unchanged flip proves that the call to
  // the left was ignored.
  bot->alive = false;
  bot->WalkAnimationHandler({-1, 0});
  EXPECT_FALSE(bot->flip) << "a dead bot turns no more";
}

// Places the player at x = -4, two units to the right of the bot, so a correct aim has a stick x
// close to 1. The target is assigned by hand because the disabled commander will not choose one.
class BotAimTest : public BotBodyTest {
 protected:
  void SetUp() override {
    BotBodyTest::SetUp();
    target = Player({-4, 1.2f});
    Run(0.2f);
    bot->commander->targetForCombat = target->current.get();
  }
  Person::Player* target = nullptr;
};

TEST_F(BotAimTest, APunchAimsAtTheTargetAfterThePunchRateAndASecondAnswerStartsNoSecondRoutine) {
  bot->commander->assetManager.asset.meleePunchRate = 0.5f;
  bot->commander->assetManager.asset.canAttackMelee = true;
  bot->CommandMelee(bot->gunPos.get());
  ASSERT_TRUE(bot->meleeRoutine.IsRunning());
  // Holding the state keeps it alive, so a replacement routine could not reuse its address and
  // pass as the same one.
  const auto first = bot->meleeRoutine.state().lock();
  bot->CommandMelee(bot->gunPos.get());
  EXPECT_EQ(bot->meleeRoutine.state().lock(), first);
  EXPECT_EQ(bot->gunPos->joystick, (V{}));
  // Runs 28 frames, or 0.56 s, a little over the punch rate of 0.5 s. Until then the stick stays
  // at rest.
  Run(0.56f);
  EXPECT_FALSE(bot->meleeRoutine.IsRunning());
  EXPECT_GT(bot->gunPos->joystick.x, 0.9f) << "aimed at the target on the right";
}

TEST_F(BotAimTest, NoPunchWhenTheRecordForbidsFistsOrTheTargetIsOutOfReach) {
  bot->commander->assetManager.asset.canAttackMelee = false;
  bot->CommandMelee(bot->gunPos.get());
  EXPECT_FALSE(bot->meleeRoutine.IsRunning());
  bot->commander->assetManager.asset.canAttackMelee = true;
  // Eleven units away, against two at the start; only the distance changes from a case where a
  // punch is allowed.
  target->transform()->setPosition({5, 1.2f});
  // A held stick makes the release visible, since one already at rest would pass without it.
  bot->gunPos->joystick = {1, 0};
  bot->CommandMelee(bot->gunPos.get());
  EXPECT_FALSE(bot->meleeRoutine.IsRunning());
  EXPECT_EQ(bot->gunPos->joystick, (V{})) << "the false answer lets go of the stick";
}

// The wait is the larger of the two rates: 0.5 and 1 give 1, 2 and 1 give 2, and 0 and 1 give 1.
struct FireWaitCase {
  float aimRate, fireRate, waited;
};

class BotFireWaitTest : public BotAimTest, public ::testing::WithParamInterface<FireWaitCase> {};

TEST_P(BotFireWaitTest, TheAimWaitsTheLongerOfTheRecordsRateAndTheGunsFireRate) {
  const FireWaitCase c = GetParam();
  FakeGun* gun = Gun({0, 0});
  gun->fireRate = c.fireRate;
  Arm(bot, gun);
  bot->commander->assetManager.asset.aimRateInSeconds = c.aimRate;
  // No offset, so the aim points straight at the target and the stick's x can be checked against
  // 0.9.
  bot->targetShootingOffset = 0;
  bot->CommandFire(bot->gunPos.get());
  ASSERT_TRUE(bot->fireRoutine.IsRunning());
  // Stops 0.1 s before the expected end; the later run of 0.2 s goes 0.1 s past it, so the wait is
  // bounded on both sides.
  Run(c.waited - 0.1f);
  EXPECT_TRUE(bot->fireRoutine.IsRunning()) << "still waiting";
  // A second command during the wait must not restart it, or the routine would still be running at
  // the last check.
  bot->CommandFire(bot->gunPos.get());
  gun->kind = WeaponType::MachineGun;  // keeps its aim, so the aim can be seen
  Run(0.2f);
  EXPECT_GT(bot->gunPos->joystick.x, 0.9f);
  EXPECT_FALSE(bot->fireRoutine.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Rates, BotFireWaitTest,
                         ::testing::Values(FireWaitCase{0.5f, 1, 1}, FireWaitCase{2, 1, 2}, FireWaitCase{0, 1, 1}));

TEST_F(BotAimTest, AnyGunButTheMachineGunLetsGoOfTheTriggerAfterOneStep) {
  FakeGun* gun = Gun({0, 0});
  // The wait is 0.1 s, the larger of 0.1 and 0, so a run of 0.2 s covers both the aim and the
  // release that follows.
  gun->fireRate = 0.1f;
  Arm(bot, gun);
  bot->commander->assetManager.asset.aimRateInSeconds = 0;
  bot->CommandFire(bot->gunPos.get());
  Run(0.2f);
  EXPECT_EQ(bot->gunPos->joystick, (V{}));
  EXPECT_FALSE(bot->fireRoutine.IsRunning());
}

TEST_F(BotAimTest, NoShotWithoutSightOfTheTarget) {
  // The wall spans x from -5.1 to -4.9 and reaches from below the ground to 2.7, so it covers the
  // straight line from the bot to the player.
  Box({-5, 1.2f}, {0.2f, 3});  // a wall between them
  Arm(bot, Gun({0, 0}));
  bot->gunPos->joystick = {1, 0};
  bot->CommandFire(bot->gunPos.get());
  EXPECT_FALSE(bot->fireRoutine.IsRunning());
  EXPECT_EQ(bot->gunPos->joystick, (V{}));
}

TEST_F(BotAimTest, WhileAShotIsAimedAWallThatComesBetweenLetsGoOfAHeldStick) {
  FakeGun* gun = Gun({0, 0});
  gun->fireRate = 1;
  Arm(bot, gun);
  bot->commander->assetManager.asset.aimRateInSeconds = 0;
  // The routine has to start before the wall is built, because a blocked view refuses a new one.
  bot->CommandFire(bot->gunPos.get());
  ASSERT_TRUE(bot->fireRoutine.IsRunning());
  Box({-5, 1.2f}, {0.2f, 3});  // a wall between them
  bot->CommandFire(bot->gunPos.get());
  EXPECT_EQ(bot->gunPos->joystick, (V{})) << "the stick at rest stays at rest";
  EXPECT_TRUE(bot->fireRoutine.IsRunning());
  bot->gunPos->joystick = {1, 0};
  bot->CommandFire(bot->gunPos.get());
  EXPECT_EQ(bot->gunPos->joystick, (V{})) << "a held stick is let go once the target is out of sight";
  EXPECT_TRUE(bot->fireRoutine.IsRunning()) << "the aim under way goes on";
}

TEST_F(BotAimTest, ThePlayerTakingTheKitTheBotWalksToIsForgottenOnlyWhileItSeeksKits) {
  FakeItem* kit = Item({3, 0.5f});
  auto* brain = bot->commander.get();
  brain->hashedFirstAidKit = kit;
  brain->commandType = Command::TargetSearch;
  EventManager::OnRaisedFirstAid(kit, target->current.get());
  EXPECT_EQ(brain->hashedFirstAidKit.get(), kit);
  // The same event now clears the goal, so the difference lies in the command alone and not in the
  // kit or in who took it.
  brain->commandType = Command::FirstAidKitSearch;
  EventManager::OnRaisedFirstAid(kit, target->current.get());
  EXPECT_EQ(brain->hashedFirstAidKit.get(), nullptr);
}

TEST_F(BotAimTest, TheBotTakingAGunHoldsItAndForgetsItsGoal) {
  FakeGun* gun = Gun({-5, 0.5f});
  bot->commander->hashedGun = gun;
  // The bot's own target is passed as the taker, and the handler reacts to the event alone:
  // nothing here moves the gun or touches it.
  EventManager::OnTargetGetGun(gun, bot->current.get());
  EXPECT_EQ(bot->botGun.get(), gun);
  EXPECT_EQ(bot->commander->hashedGun.get(), nullptr);
}

}  // namespace
}  // namespace Brawler::Testing
