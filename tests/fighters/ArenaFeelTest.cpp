// How the practice arena feels to play, measured from headless runs driven by input scripts: the
// walking speed, jumps while walking, the arena's walls and camera, fighters brought back, and the
// punch order after the fire control is let go.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fighters/ArenaRespawn.h"
#include "fighters/HealingNumbers.h"
#include "fighters/HealthMark.h"
#include "fighters/MeleeCon.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "tests/fighters/ArenaFixture.h"
#include "tests/fighters/TouchScript.h"

namespace Brawler::Testing {
namespace {

class ArenaFeelTest : public ArenaTest {
 protected:
  void SetUp() override {
    // The effects and the health display the game's tuning names.
    tuning.settings().damageEffect.name = "DamageEffect";
    tuning.settings().healEffect.name = "HealEffect";
    tuning.settings().punchEffect.name = "PunchEffect";
    tuning.settings().healthUI.name = "HealthUI";
    // Called last, so that the base setup already sees the effect names.
    ArenaTest::SetUp();
  }
  float Vx() { return player->ChestRB()->velocity().x; }
  void RemoveDummy() {
    engine::Object::Destroy(dummy->gameObject());
    // Runs a frame so that the destroyed dummy is out of the scene before the test goes on.
    engine.Frame(kFrame);
    dummy = nullptr;
  }
  /// The arena without its walls, on a floor 200 m long.
  void LongFloor() {
    for (const char* name : {"WallLeft", "WallRight"}) engine::Object::Destroy(engine::GameObject::Find(name));
    engine::GameObject::Find("Ground")->GetComponent<engine::BoxCollider2D>()->setSize({200, 1});
    RemoveDummy();
  }
  // A script that holds the move stick to one side: dir is 1 for right and -1 for left, and the
  // times count in seconds from Play. Walking, jumping and aiming use the ids 1, 2 and 3, so their
  // touches can overlap.
  std::string Walk(float dir, double from, double until) {
    return TouchScript().Hold(from, until, 1, kMoveStick, kMoveStick + engine::Vector2{dir * kPush, 0}).Text();
  }
  /// The most the player's torso rises above `base` within `seconds`.
  float Rise(float seconds, float base) {
    float peak = Y("Player");
    for (float t = 0; t < seconds; t += kFrame) {
      // Advances one frame at a time, so the top of a jump is not missed between samples.
      Run(kFrame);
      peak = std::max(peak, Y("Player"));
    }
    return peak - base;
  }
  /// Whether the player's chest is inside the camera's picture.
  bool InView() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Vector2 at = player->ChestRB()->position() - cam->transform()->position();
    // The orthographic size is half the picture's height, and times the aspect it is half the
    // width. With a size of 5 and an aspect of 1.5, the chest may be up to 7.5 to the side and 5
    // up or down.
    return std::abs(at.x) < cam->orthographicSize() * cam->aspect() && std::abs(at.y) < cam->orthographicSize();
  }
};

TEST_F(ArenaFeelTest, AFullPushWalksAtABriskRunReachedWithinHalfASecondBothWays) {
  LongFloor();
  for (float dir : {1.0f, -1.0f}) {
    SCOPED_TRACE(dir > 0 ? "right" : "left");
    Play(Walk(dir, 0, 4));
    Run(0.55f);  // the finger lands, drags, and half a second of walking
    for (float t = 0.55f; t < 4.0f; t += 0.1f) {
      // Multiplying by dir makes speed in the wanted direction positive, so one pair of limits
      // serves both ways: -5 when walking left counts as 5.
      EXPECT_GE(dir * Vx(), 4.0f) << "at " << t << " s";
      EXPECT_LE(dir * Vx(), 6.0f) << "at " << t << " s";
      Run(0.1f);
    }
    // The last check falls at 3.95 s and the loop then runs on to about 4.05 s, so this is taken
    // just after the stick is let go at 4 s.
    const float releasedAt = X("Player");
    Run(1.0f);
    EXPECT_LT(std::abs(Vx()), 0.3f) << "stopped";
    EXPECT_LT(std::abs(X("Player") - releasedAt), 1.2f) << "within a short slide";
  }
}

TEST_F(ArenaFeelTest, AHeldWalkEndsAtTheWallWithTheFighterInView) {
  RemoveDummy();
  for (float dir : {1.0f, -1.0f}) {
    SCOPED_TRACE(dir > 0 ? "right" : "left");
    Play(Walk(dir, 0, 6));
    // 24 steps of a quarter second cover the whole 6 s of the hold, so the camera is checked on
    // the way as well as at the wall.
    for (int i = 0; i < 24; ++i) {
      Run(0.25f);
      EXPECT_TRUE(InView()) << "at " << (i + 1) * 0.25f << " s";
    }
    // The same two limits fit either wall, because dir turns the left side's negative positions
    // positive.
    EXPECT_GT(dir * X("Player"), 7.5f) << "at the wall";
    EXPECT_LT(dir * X("Player"), 9.0f) << "not through it";
    EXPECT_LT(Tilt("Player"), 25.0f);
    Run(0.5f);
  }
}

TEST_F(ArenaFeelTest, AWallIsNoGroundToClimbOrToJumpAgainFrom) {
  RemoveDummy();
  Play(Walk(1, 0, 8));
  Run(3.0f);
  // Taken on the floor at the wall, so that the rise counts from where the jumps start.
  const float standing = Y("Player");
  // Against the wall: a jump, the second one in the air, then two more presses.
  Play(TouchScript()
           .Tap(0, 2, kJumpButton)
           .Tap(0.3, 2, kJumpButton)
           .Tap(0.7, 2, kJumpButton)
           .Tap(1.0, 2, kJumpButton)
           .Text());
  const float againstWall = Rise(3.0f, standing);
  Play(TouchScript().Tap(0, 2, kJumpButton).Tap(0.3, 2, kJumpButton).Text());
  Run(3.0f);  // the walk is over: back on the floor
  const float base = Y("Player");
  Play(TouchScript().Tap(0, 2, kJumpButton).Tap(0.3, 2, kJumpButton).Text());
  const float doubleJump = Rise(3.0f, base);
  // The plain double jump is the measure. Four presses at the wall may exceed it by no more than
  // 0.3; a jump renewed by touching the wall would add far more height.
  EXPECT_LT(againstWall, doubleJump + 0.3f) << "the presses after the double jump do nothing at the wall";
}

TEST_F(ArenaFeelTest, AJumpWhileWalkingRisesAtLeastThreeQuartersOfAStandingJump) {
  RemoveDummy();
  Run(1.0f);
  // The one base for every rise in this test, so the walking jumps compare directly with the
  // standing one.
  const float standingY = Y("Player");
  Play(TouchScript().Tap(0, 2, kJumpButton).Text());
  const float standing = Rise(1.5f, standingY);
  Run(1.0f);
  // Jumps at moments spread over the leg swing, walking either way.
  for (int k = 0; k < 12; ++k) {
    const float dir = k % 2 ? -1.0f : 1.0f;
    // Runs from 0.5 s to 0.973 s in steps of 43 ms, so the presses meet the legs in different
    // poses.
    const double at = 0.5 + 0.043 * k;
    Play(TouchScript()
             .Hold(0, at + 1.0, 1, kMoveStick, kMoveStick + engine::Vector2{dir * kPush, 0})
             .Tap(at, 2, kJumpButton)
             .Text());
    // Stops at the press itself, so Rise watches the jump from its start.
    Run(static_cast<float>(at));
    // The weakest moment of the swing rises a little under four fifths.
    EXPECT_GE(Rise(1.2f, standingY), 0.75f * standing) << "jump " << k << " at " << at << " s of walking";
    // The walk ends 1 s after the press, and 1.2 s of rise plus this 1.5 s leave about 1.7 s to
    // come to rest before the next round.
    Run(1.5f);
  }
}

TEST_F(ArenaFeelTest, AFighterThatFallsOutOfTheArenaComesBackToItsStart) {
  auto* arena = engine::FindObjectOfType<ArenaRespawn>();
  ASSERT_NE(arena, nullptr);
  Run(0.5f);
  const float startX = X("Player");
  // Thrown over the right wall.
  const engine::Vector2 offset = engine::Vector2{12, 4} - player->ChestRB()->position();
  // Every body moves by the same offset, so the fighter keeps its pose and its joints are not
  // stretched while the chest lands at (12, 4).
  for (engine::Rigidbody2D* body : player->BodyRB()) body->setPosition(body->position() + offset);
  Run(1.0f);
  EXPECT_GT(X("Player"), 10.0f) << "outside, falling";
  Run(3.0f);
  // Exactly one return, although the fighter consists of several bodies that all fell out.
  EXPECT_EQ(arena->broughtBack, 1);
  EXPECT_NEAR(X("Player"), startX, 0.6f);
  EXPECT_LT(Tilt("Player"), 20.0f);
  EXPECT_TRUE(Entry("Player")["onGround"].get<bool>());
  EXPECT_TRUE(InView());
}

TEST_F(ArenaFeelTest, ADeadDummyIsReplacedByANewOneAFewSecondsLater) {
  auto* arena = engine::FindObjectOfType<ArenaRespawn>();
  ASSERT_NE(arena, nullptr);
  const float dummyStart = X("Dummy");
  // Leaves just one punch's worth of health, so the first full hit kills.
  dummy->SetHealth(tuning.settings().punchDamage);
  Play(TouchScript()
           .Hold(0, 3, 1, kMoveStick, kMoveStick + engine::Vector2{kPush, 0})
           .Hold(1.2, 3, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0})
           .Text());
  // Negative means still alive; it ends the loop on the frame the death is seen and fails the
  // assertion if none came.
  float diedAt = -1;
  for (float t = 0; t < 4 && diedAt < 0; t += kFrame) {
    Run(kFrame);
    if (!dummy->alive) diedAt = t;
  }
  ASSERT_GE(diedAt, 0) << "the dummy was punched to death";
  Run(3.0f);
  // Nothing new 3 s after the death and one dummy after 6 s, so the replacement has to fall
  // between the two.
  EXPECT_EQ(arena->dummiesMade, 0) << "its remains lie there a while";
  Run(3.0f);
  EXPECT_EQ(arena->dummiesMade, 1);
  // Looked up again by name, because the fixture's dummy pointer still means the fighter that
  // died.
  Person::Player* fresh = FindFighter("Dummy");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->alive);
  EXPECT_FLOAT_EQ(fresh->health, 100);
  Run(1.0f);
  EXPECT_NEAR(X("Dummy"), dummyStart, 0.6f);
  EXPECT_LT(Tilt("Dummy"), 20.0f);
  // The player and the new dummy; a third would be the old one left behind.
  EXPECT_EQ(engine::FindObjectsOfType<Person::Player>().size(), 2u) << "the remains went";
  bool marked = false;
  for (HealthMark* mark : engine::FindObjectsOfType<HealthMark>()) marked |= mark->target.get() == fresh->transform();
  EXPECT_TRUE(marked) << "the new dummy wears a health mark";
}

TEST_F(ArenaFeelTest, LettingTheFistsGoAfterALeftPunchStartsTheNextPairWithALeftPunch) {
  auto* fists = player->GetComponent<MeleeCon>();
  Run(1.0f);
  // Released at 0.12 s, long enough for the left punch and too short for the right one that
  // follows it.
  Play(TouchScript().Hold(0, 0.12, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0}).Text());
  Run(0.1f);
  ASSERT_TRUE(fists->leftPunched) << "the left punch was thrown";
  Run(0.2f);  // let go before the right punch
  EXPECT_FALSE(fists->leftPunched);
  // This is 0.3 s into the script and so about 0.18 s after the release. A value under 0.2 fits a
  // wait that began again on letting go.
  EXPECT_LT(fists->punchTime, 0.2f) << "the wait starts again";
  // The next press waits out the cooldown and then throws the left punch first.
  Play(TouchScript().Hold(0, 1.5, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0}).Text());
  bool leftFirst = false;
  for (float t = 0; t < 1.0f; t += kFrame) {
    Run(kFrame);
    if (fists->leftPunched) {
      leftFirst = true;
      break;
    }
    // At this sum the right punch is due, so getting there without a left punch means that the
    // pair started on the wrong side.
    ASSERT_LT(fists->punchTime, fists->cooldown + fists->leftRightDelta) << "no right punch before the left one";
  }
  EXPECT_TRUE(leftFirst);
}

TEST_F(ArenaFeelTest, ALandedPunchShowsItsSparksAndTheDamageDone) {
  const int damage = static_cast<int>(tuning.settings().punchDamage);
  Play(TouchScript()
           .Hold(0, 3, 1, kMoveStick, kMoveStick + engine::Vector2{kPush, 0})
           .Hold(1.2, 3, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0})
           .Text());
  bool sparks = false, number = false;
  // Looks at every frame and stops once both were seen, since sparks and number show only briefly.
  for (float t = 0; t < 3.5f && !(sparks && number); t += kFrame) {
    Run(kFrame);
    for (engine::ParticleSystem* ps : engine::FindObjectsOfType<engine::ParticleSystem>())
      if (ps->gameObject()->name().rfind("PunchEffect", 0) == 0 && ps->particleCount() > 0) sparks = true;
    for (HealthSystem::HealingNumbers* shown : engine::FindObjectsOfType<HealthSystem::HealingNumbers>()) {
      number = true;
      ASSERT_TRUE(shown->left && shown->right);
      // The left digit holds the tens and is hidden below 10. A damage of 25 would show it and put
      // 5 on the right.
      EXPECT_EQ(shown->left->gameObject()->activeSelf(), damage >= 10);
      EXPECT_FLOAT_EQ(shown->right->look().frame.constant(), HealthSystem::HealingNumbers::Frame(damage % 10));
    }
  }
  EXPECT_TRUE(sparks) << "the punch effect plays where the fist hit";
  EXPECT_TRUE(number) << "the damage number shows";
  EXPECT_LT(dummy->health, 100);
}

TEST_F(ArenaFeelTest, EveryFighterWearsAHealthMarkThatShowsItsHealthLeft) {
  Run(0.1f);
  auto marks = engine::FindObjectsOfType<HealthMark>();
  ASSERT_EQ(marks.size(), 2u);
  HealthMark* onDummy = nullptr;
  for (HealthMark* mark : marks) {
    ASSERT_TRUE(mark->target);
    EXPECT_GT(mark->transform()->position().y, mark->target->position().y + 0.5f) << "over the head";
    if (mark->target.get() == dummy->transform()) onDummy = mark;
  }
  ASSERT_NE(onDummy, nullptr);
  // Full health is a fill scale of 1, so the scale reads as the share of 100.
  EXPECT_FLOAT_EQ(onDummy->_fill->transform()->localScale().x, 1.0f);
  dummy->SetHealth(40);
  // The event is raised by hand and no frame runs in between, so the mark has to react to the
  // event itself: 40 of 100 gives 0.4.
  dummy->onHealthChanged.Invoke();
  EXPECT_FLOAT_EQ(onDummy->_fill->transform()->localScale().x, 0.4f);
  Run(1.0f);
  EXPECT_NEAR(onDummy->transform()->position().x, dummy->transform()->position().x, 0.01f) << "it follows";
}

TEST_F(ArenaFeelTest, NumbersShowTheirDigitsFromTheSheet) {
  engine::GameObject* effect = engine::Prefabs::Instantiate("DamageEffect", engine::Vector2{0, 3});
  ASSERT_NE(effect, nullptr);
  auto* numbers = effect->GetComponent<HealthSystem::HealingNumbers>();
  ASSERT_NE(numbers, nullptr);
  numbers->SetNumbers(7);
  EXPECT_FALSE(numbers->left->gameObject()->activeSelf());
  // Digit d sits at (d + 1) / 10 on the sheet: 7 gives 0.8, and below, 42 gives 0.5 for the 4 and
  // 0.3 for the 2.
  EXPECT_FLOAT_EQ(numbers->right->look().frame.constant(), 0.8f);
  numbers->SetNumbers(42);
  // Set on the same object after a single digit, so the left digit must come back after being
  // hidden.
  EXPECT_TRUE(numbers->left->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(numbers->left->look().frame.constant(), 0.5f);
  EXPECT_FLOAT_EQ(numbers->right->look().frame.constant(), 0.3f);
  Run(1.5f);
  EXPECT_FALSE(effect->activeSelf()) << "it goes back to its pool once shown";
}

}  // namespace
}  // namespace Brawler::Testing
