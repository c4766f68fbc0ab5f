// Headless runs of the practice arena driven by input scripts, checked from the fighters' section of
// the run report: standing, walking and turning, jumps, punches, death, and every control layout.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/GunPosition.h"
#include "fighters/ISpecials.h"
#include "fighters/InputSelector.h"
#include "fighters/JumpSpriteChanger.h"
#include "fighters/Knuckle.h"
#include "fighters/MeleeCon.h"
#include "fighters/TouchControls.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "tests/fighters/ArenaFixture.h"
#include "tests/fighters/TouchScript.h"

namespace Brawler::Testing {
namespace {

constexpr float kUpright = 20.0f;  // degrees from upright that still count as standing

// Script times count from the call of Play, so a run started right after Play sees the script from
// its beginning. Fighters are looked up by name, "Player" or "Dummy".
class PracticeArenaTest : public ArenaTest {
 protected:
  /// Runs `seconds`, checking every quarter second that the player stays upright.
  void RunUpright(float seconds, const std::string& who = "Player") {
    // A quarter is exact in binary, so t adds up without rounding: 3 seconds make exactly 12
    // checks.
    for (float t = 0; t < seconds; t += 0.25f) {
      Run(0.25f);
      EXPECT_LT(Tilt(who), kUpright) << who << " at " << t + 0.25f << " s";
    }
  }
  /// The highest the player's torso gets within `seconds`.
  float PeakHeight(float seconds) {
    // Sampling after every frame keeps a short peak from slipping between two readings, and
    // starting from the present height makes the result at least that height.
    float peak = Y("Player");
    for (float t = 0; t < seconds; t += kFrame) {
      Run(kFrame);
      peak = std::max(peak, Y("Player"));
    }
    return peak;
  }
  // The frame between lets the destruction take effect before the pointer is cleared. A test that
  // calls this must not use dummy afterwards.
  void RemoveDummy() {
    engine::Object::Destroy(dummy->gameObject());
    engine.Frame(kFrame);
    dummy = nullptr;
  }
  void SetLayout(InputType layout) {
    auto* selector = engine::FindObjectOfType<InputSelector>();
    // A failed assertion in a helper leaves only the helper, so the calling test would go on in
    // the old layout, with the failure recorded.
    ASSERT_NE(selector, nullptr);
    Run(0.1f);  // past the selector's own start
    selector->SetInput(layout);
  }
  // A joint counts as broken when it is still there but disabled; one that had been removed
  // altogether would not be counted.
  static int BrokenJoints(Person::Player* fighter) {
    int off = 0;
    for (auto* joint : fighter->GetComponentsInChildren<engine::HingeJoint2D>(true))
      if (!joint->enabled()) ++off;
    return off;
  }
};

// The report is read once a second, and the assertions stop the test at the first bad reading, so
// the message tells when the fighter fell. Drift is judged only at the end, from the starting
// position.
TEST_F(PracticeArenaTest, WithoutInputTheFighterStandsForAMinute) {
  const float startX = X("Player");
  for (int second = 1; second <= 60; ++second) {
    Run(1.0f);
    auto e = Entry("Player");
    ASSERT_LT(e["torsoAngle"].get<float>(), kUpright) << "at " << second << " s";
    ASSERT_TRUE(e["onGround"].get<bool>()) << "at " << second << " s";
    ASSERT_TRUE(e["alive"].get<bool>());
  }
  EXPECT_NEAR(X("Player"), startX, 0.5f) << "standing still, not drifting";
  EXPECT_GT(Y("Player"), 0.9f) << "on its feet, not sunk to the ground";
}

// The dummy is taken away so that nothing blocks the walk. Three seconds must cover at least 3
// units to the right and two seconds at least 2 units back, which is one unit a second on average
// either way.
TEST_F(PracticeArenaTest, HoldingTheMoveStickRightWalksRightThenLeftTurnsAndWalksBack) {
  RemoveDummy();
  const float startX = X("Player");
  Play(TouchScript().Hold(0, 3, 1, kMoveStick, kMoveStick + engine::Vector2{kPush, 0}).Text());
  RunUpright(3.0f);
  const float rightX = X("Player");
  EXPECT_GE(rightX - startX, 3.0f);
  EXPECT_FALSE(Entry("Player")["facingLeft"].get<bool>());

  Run(0.5f);  // the brake stops it
  // Measured after the brake has worked, so leftover speed to the right does not count against the
  // walk back.
  const float stoppedX = X("Player");
  Play(TouchScript().Hold(0, 2, 1, kMoveStick, kMoveStick - engine::Vector2{kPush, 0}).Text());
  RunUpright(2.0f);
  EXPECT_TRUE(Entry("Player")["facingLeft"].get<bool>());
  EXPECT_LE(X("Player"), stoppedX - 2.0f);
}

TEST_F(PracticeArenaTest, AJumpLiftsTheFighterAndADoubleJumpLiftsItHigherAndItLandsUpright) {
  const float standing = Y("Player");
  Play(TouchScript().Tap(0, 2, kJumpButton).Text());
  const float single = PeakHeight(1.5f);
  EXPECT_GT(single - standing, 0.5f) << "clearly off the ground";
  Run(1.0f);
  EXPECT_LT(Tilt("Player"), kUpright);
  EXPECT_TRUE(Entry("Player")["onGround"].get<bool>());

  // The second tap comes 0.3 s after the first, while the fighter is still in the air. Its peak is
  // compared with the single jump's peak and not with the standing height, so it has to add 0.3 of
  // its own.
  Play(TouchScript().Tap(0, 2, kJumpButton).Tap(0.3, 2, kJumpButton).Text());
  const float twice = PeakHeight(2.0f);
  EXPECT_GT(twice - single, 0.3f) << "the second jump in the air goes higher";
  Run(1.5f);
  EXPECT_LT(Tilt("Player"), kUpright) << "lands upright";
  EXPECT_TRUE(Entry("Player")["onGround"].get<bool>());
}

TEST_F(PracticeArenaTest, TheJumpCounterShowsTheJumpsLeft) {
  auto* counter = engine::FindObjectOfType<JumpSpriteChanger>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->curText, 2);
  EXPECT_EQ(counter->jumpAmount->text(), "2");
  Play(TouchScript().Tap(0, 2, kJumpButton).Tap(0.3, 2, kJumpButton).Text());
  // At 0.6 s both taps are over and the fighter has not landed yet; the longer run below gives it
  // time to come down and get its jumps back.
  Run(0.6f);
  EXPECT_EQ(counter->jumpAmount->text(), "0") << "both jumps used in the air";
  EXPECT_TRUE(counter->spriteDisabled);
  Run(2.5f);
  EXPECT_EQ(counter->jumpAmount->text(), "2") << "back on the ground";
  EXPECT_FALSE(counter->spriteDisabled);
}

// Each argument stands for one jump: the first adds one when true, the second adds one when false.
// So (true, true) is 1 + 0 = 1, and (false, true) is 0.
TEST(JumpCounter, JumpsLeft) {
  EXPECT_EQ(JumpSpriteChanger::JumpsLeft(true, false), 2);
  EXPECT_EQ(JumpSpriteChanger::JumpsLeft(true, true), 1);
  EXPECT_EQ(JumpSpriteChanger::JumpsLeft(false, false), 1);
  EXPECT_EQ(JumpSpriteChanger::JumpsLeft(false, true), 0);
}

TEST_F(PracticeArenaTest, EveryLandedPunchTakesPunchDamageAndPushesTheDummyAway) {
  const float punchDamage = tuning.settings().punchDamage;
  std::vector<float> healths{100};
  // The list starts at 100 and grows by the new health at each change, so neighbouring entries
  // differ by exactly one change.
  dummy->onHealthChanged.Add([&] { healths.push_back(dummy->health); });
  const float dummyStart = X("Dummy");
  // Walk up to the dummy, then punch toward it while still walking.
  Play(TouchScript()
           .Hold(0, 3, 1, kMoveStick, kMoveStick + engine::Vector2{kPush, 0})
           .Hold(1.2, 3, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0})
           .Text());
  Run(3.5f);
  // Three entries mean two changes: the starting 100 and the health after each of two punches.
  ASSERT_GE(healths.size(), 3u) << "at least two punches landed";
  // Comparing neighbours instead of the total shows a punch that was applied twice at once: its
  // difference would be twice punchDamage.
  for (size_t i = 1; i < healths.size(); ++i) EXPECT_FLOAT_EQ(healths[i - 1] - healths[i], punchDamage);
  EXPECT_GT(X("Dummy") - dummyStart, 1.0f) << "pushed away";
  EXPECT_TRUE(dummy->alive);
  EXPECT_FLOAT_EQ(player->health, 100) << "the puncher is not hurt";
}

TEST_F(PracticeArenaTest, AtHealthZeroTheDummyDiesAndFallsApart) {
  // With just one punch's worth of health left, the first punch that lands kills.
  dummy->SetHealth(tuning.settings().punchDamage);
  Play(TouchScript()
           .Hold(0, 3, 1, kMoveStick, kMoveStick + engine::Vector2{kPush, 0})
           .Hold(1.2, 3, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0})
           .Text());
  Run(3.0f);
  const auto entry = Entry("Dummy");
  EXPECT_FALSE(entry["alive"].get<bool>());
  EXPECT_LE(entry["health"].get<float>(), 0);
  EXPECT_GE(BrokenJoints(dummy), 2) << "a killing punch breaks joints";
  // Without balance the remains fall down.
  Run(2.0f);
  EXPECT_LT(Y("Dummy"), 0.6f);
  EXPECT_TRUE(Entry("Player")["alive"].get<bool>());
}

TEST_F(PracticeArenaTest, FistsHoldTheirGuardFacingEitherWay) {
  // Facing left the fists' limits come the wrong way round (lower above upper): they still hold.
  struct Case {
    bool left;
    float shoulderMin, shoulderMax;
  };
  // The left-facing range is the right-facing one mirrored about zero: -150 to -30 becomes 30 to
  // 150.
  for (Case c : {Case{false, -150, -30}, Case{true, 30, 150}}) {
    SCOPED_TRACE(c.left ? "facing left" : "facing right");
    const float dir = c.left ? -1.0f : 1.0f;
    // The short push on the move stick only turns the fighter. The aim stick is then held in the
    // same direction, which keeps the fists up while they are sampled.
    Play(TouchScript()
             .Hold(0, 0.15, 1, kMoveStick, kMoveStick + engine::Vector2{dir * kPush, 0})
             .Hold(0.3, 3, 3, kAimStick, kAimStick + engine::Vector2{dir * kPush, 0})
             .Text());
    Run(1.0f);
    auto* fists = player->GetComponent<MeleeCon>();
    ASSERT_TRUE(player->GetComponent<GunPosition>()->melee);
    EXPECT_EQ(player->flip, c.left);
    // Thirty samples 0.05 s apart cover 1.5 s, from 1.0 to 2.5 s of the script, all of it with the
    // aim stick still held.
    for (int i = 0; i < 30; ++i) {
      Run(0.05f);
      for (MeleeHand* hand : {&fists->leftHand, &fists->rightHand}) {
        const float angle = hand->shoulder->jointAngle();
        // The slack of 10 degrees allows for joints that give a little under load: facing right,
        // anything from -160 to -20 passes.
        EXPECT_GE(angle, c.shoulderMin - 10) << "sample " << i;
        EXPECT_LE(angle, c.shoulderMax + 10) << "sample " << i;
      }
    }
    // Lets this script run out before the next case plays its own.
    Run(2.5f);
  }
}

/// Hero specials that make every fist poisonous.
class PoisonFists : public engine::Component, public HealthSystem::ISpecials {
 public:
  // Kind is the answer that makes the fists poisonous. AquaMan hands the damage back unchanged and
  // both ShieldUp queries say no, so nothing here alters the amounts the test expects.
  HealthSystem::SpecialKind Kind() const override { return HealthSystem::SpecialKind::PoisonIvy; }
  float AquaMan(float damageTaken) override { return damageTaken; }
  bool WitcherShieldUp() const override { return false; }
  bool IsRickTeleporting() const override { return false; }
  bool WonderShieldUp() const override { return false; }
  void DisableWonderShield() override {}
  void WonderWomanShield() override {}
  bool RickTeleported() const override { return true; }
  void SetRickTeleported(bool) override {}
  void RickTeleport() override {}
  bool AquaManShieldMade() const override { return true; }
  void SetAquaManShield() override {}
  void DisableWaterShield() override {}
  void CancelDeadpoolHeal() override {}
};

TEST_F(PracticeArenaTest, AKnuckleTouchingItsOwnFighterNeitherHurtsNorPoisonsIt) {
  player->specials = player->gameObject()->AddComponent<PoisonFists>();
  auto* knuckle = player->GetComponent<MeleeCon>()->rightHand.punchCon.get();
  ASSERT_NE(knuckle, nullptr);
  // Builds the contact by hand and passes it straight to the knuckle, so the outcome does not
  // depend on where physics would have moved the fist.
  auto touch = [&](Person::Player* who) {
    engine::Collision2D col;
    col.gameObject = who->gameObject();
    col.collider = who->GetComponent<engine::Collider2D>();
    col.transform = who->transform();
    col.contacts.push_back({});
    col.contacts.back().point = who->transform()->position();
    col.contacts.back().normal = {-1, 0};
    // Cleared before each touch, or the cooldown from one touch could hide the effect of the next.
    knuckle->cooldown = false;
    player->GetComponent<GunPosition>()->joystick = {1, 0};
    knuckle->OnCollisionEnter2D(col);
  };
  touch(player);
  EXPECT_FLOAT_EQ(player->health, 100);
  EXPECT_FALSE(player->IsPoisoned());
  // The same touch, now on the dummy, does hurt and poison. That shows the first result came from
  // the fighter being the knuckle's own and not from a contact that never counts.
  touch(dummy);
  EXPECT_FLOAT_EQ(dummy->health, 100 - tuning.settings().punchDamage - tuning.settings().specials.damage)
      << "the punch and the poison's first tick";
  EXPECT_TRUE(dummy->IsPoisoned());
}

// One control layout with what the script has to do differently for it; the expectations are the
// same for all of them.
struct LayoutCase {
  InputType layout;
  engine::Vector2 moveFrom;  // where the move finger comes down
  bool jumpButton;           // jump with the button (else by pushing the move stick up)
};

class EveryLayoutTest : public PracticeArenaTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EveryLayoutTest, DrivesTheSameMoves) {
  const LayoutCase c = GetParam();
  // The layout has to be in place before the script starts, since the script's finger positions
  // are meant for it.
  SetLayout(c.layout);
  // Walk right to the dummy and punch it.
  const float startX = X("Player");
  Play(TouchScript()
           .Hold(0, 3, 1, c.moveFrom, c.moveFrom + engine::Vector2{kPush, 0})
           .Hold(1.2, 3, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0})
           .Text());
  RunUpright(3.0f);
  EXPECT_GT(X("Player") - startX, 2.0f);
  EXPECT_LT(dummy->health, 100) << "punched";
  Run(1.0f);

  // Jump.
  const float standing = Y("Player");
  if (c.jumpButton)
    Play(TouchScript().Tap(0, 2, kJumpButton).Text());
  else
    Play(TouchScript().Hold(0, 0.2, 1, c.moveFrom, c.moveFrom + engine::Vector2{0, kPush}).Text());
  // Measured against the height read just before this jump, so the earlier walk and punches do not
  // affect it.
  EXPECT_GT(PeakHeight(1.2f) - standing, 0.5f);
  Run(1.5f);
  EXPECT_LT(Tilt("Player"), kUpright);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayoutTest,
                         ::testing::Values(LayoutCase{InputType::fixedJoysticks, kMoveStick, true},
                                           LayoutCase{InputType::floatJoysticks, {300, 300}, false},
                                           LayoutCase{InputType::joystJump, kMoveStick, false}),
                         [](const auto& info) {
                           // These names become part of the test names, which must be unique. A
                           // further layout needs its own case here, or it would share the default
                           // name with joystJump.
                           switch (info.param.layout) {
                             case InputType::fixedJoysticks:
                               return std::string("fixedJoysticks");
                             case InputType::floatJoysticks:
                               return std::string("floatJoysticks");
                             default:
                               return std::string("joystJump");
                           }
                         });

}  // namespace
}  // namespace Brawler::Testing
