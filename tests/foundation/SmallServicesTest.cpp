/*
 * Checks small helpers one at a time: the debug switch, animation progress, the clocks, ad pacing,
 * tutorial step texts and delayed scaling. Most tests use the foundation fixture's engine and move
 * time on themselves, so every wait is a known number of frames. The debug switch lives both in
 * PlayerPrefs and in a static flag, so the tests that use it delete the stored key when they
 * finish.
 */
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/Extensions.h"
#include "foundation/GameLog.h"
#include "foundation/MessageTester.h"
#include "foundation/TimeManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/os/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "services/AnalyticsController.h"
#include "startup/GlobalController.h"

namespace Brawler {
namespace {

class SmallServicesTest : public test::FoundationTest {};

TEST_F(SmallServicesTest, TheDebugLogChecksItsSwitchAndWritesNothing) {
  engine::LogCapture log;
  engine::PlayerPrefs::SetInt("isOn", 1);
  GameLog::Log("Saving encrypted player global settings", true);
  EXPECT_TRUE(GameLog::isOn);
  GameLog::LogError("Method <Save>: Exception - ", true);
  engine::PlayerPrefs::SetInt("isOn", 0);
  GameLog::LogFormat("{0}", false, 3);  // ShowDebug false: not even the switch is read
  // The stored value is 0 by now, yet the flag still holds the result of the last check;
  // IsGameLogOn on the next line reads the stored value afresh.
  EXPECT_TRUE(GameLog::isOn);
  EXPECT_FALSE(GameLog::IsGameLogOn());
  EXPECT_EQ(log.count(), 0);
  engine::PlayerPrefs::DeleteKey("isOn");
}

TEST_F(SmallServicesTest, TheMessageTesterOnlyChecksTheDebugSwitch) {
  engine::LogCapture log;
  engine::PlayerPrefs::SetInt("isOn", 1);
  // The flag is static and may be left true by another test. Starting from false, it can only turn
  // true by the tester's own check.
  GameLog::isOn = false;
  engine::GameObject::Create("Tester")->AddComponent<MessageTester>();
  engine.Frame(0.02f);
  EXPECT_TRUE(GameLog::isOn);
  EXPECT_EQ(log.count(), 0);
  engine::PlayerPrefs::DeleteKey("isOn");
}

TEST_F(SmallServicesTest, AnAnimationPlaysUntilItsStateReachesTheGivenTime) {
  engine::GameObject* go = engine::GameObject::Create("Animated");
  auto* animator = go->AddComponent<engine::Animator>();
  animator->setRuntimeAnimatorController(engine::AnimatorController::FromJsonText(R"({
    "name": "Once", "clips": [ { "name": "Swing", "length": 1,
      "curves": [ { "path": "", "property": "scale.x", "keys": [[0, 1], [1, 2]] } ] } ],
    "layers": [ { "name": "Base", "defaultState": "Swing", "states": [ { "name": "Swing", "clip": "Swing" } ] } ] })",
                                                                                  "test"));
  EXPECT_FALSE(Extensions::IsAnimationPlaying(nullptr, 0, 1));
  // 25 frames of 0.02 s are 0.5 s of a 1 s clip: short of the limit 1, but already past the limit
  // 0.4.
  engine.RunFrames(25, 0.02f);  // halfway
  EXPECT_TRUE(Extensions::IsAnimationPlaying(animator, 0, 1));
  EXPECT_FALSE(Extensions::IsAnimationPlaying(animator, 0, 0.4f));
  // 55 frames in all make 1.1 s, beyond the clip's length.
  engine.RunFrames(30, 0.02f);  // past its end
  EXPECT_FALSE(Extensions::IsAnimationPlaying(animator, 0, 1));
}

TEST_F(SmallServicesTest, TheServerClockAnswersBeforeItReturns) {
  Server::Time::TimeManager clock;
  bool called = false;
  engine::DateTime seen;
  clock.ServerTime([&](engine::DateTime now) {
    called = true;
    seen = now;
  });
  // No frame has run since the call, so the callback must have been made inside ServerTime. That
  // is also why it may capture locals by reference.
  EXPECT_TRUE(called);
  EXPECT_EQ(seen.Kind(), engine::DateTimeKind::Utc);
  // An empty callback is accepted.
  clock.ServerTime(nullptr);
  EXPECT_FALSE(clock.IsLoginIn());
  // Unlike the UTC time handed to the callback above, this one is of the local kind.
  EXPECT_EQ(TimeManager().NtpTime().Kind(), engine::DateTimeKind::Local);
}

TEST_F(SmallServicesTest, AdPacingAndLocalIds) {
  auto* global = engine::GameObject::Create("Global")->AddComponent<GlobalController>();
  EXPECT_TRUE(global->CanShowAd());  // 200 s at first
  global->ResetAdTimer();
  global->startAdTimer = true;
  engine::Time::SetTimeScale(0);  // the pacing counts real time
  // 899 frames of 0.1 s are 89.9 s, just short of the 90 s between ads. The two further frames
  // bring it to 90.1 s, so the rounding of 0.1f cannot decide the result.
  engine.RunFrames(899, 0.1f);
  EXPECT_FALSE(global->CanShowAd());
  engine.RunFrames(2, 0.1f);
  EXPECT_TRUE(global->CanShowAd());
  // The time scale is set through a static call, so it is put back rather than left at 0.
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(global->IsLocal(0));
  EXPECT_FALSE(global->IsLocal(1));
}

TEST(AnalyticsTextTest, TutorialStepsCarryTwoDigitsAndTheirNames) {
  using Step = AnalyticsController::TutorialSteps;
  // Steps 1 to 9 are padded to two digits. Numbers without a named step (0, 33, -2) give the bare
  // number, neither padded nor named.
  const std::pair<int, const char*> cases[] = {{1, "Tutorial:01_Accept_GDPR"},
                                               {9, "Tutorial:09_Kill_DeadSuit"},
                                               {10, "Tutorial:10_Claim_Reward_Tutorial_Level_02"},
                                               {32, "Tutorial:32_Claim_Roulette_Energy"},
                                               {0, "Tutorial:0"},
                                               {33, "Tutorial:33"},
                                               {-2, "Tutorial:-2"}};
  for (const auto& [number, text] : cases)
    EXPECT_EQ(AnalyticsController::TutorialStepText(static_cast<Step>(number)), text) << number;
}

TEST_F(SmallServicesTest, TheLaterHiderWins) {
  engine::GameObject* box = engine::GameObject::Create("Box");
  // Each call adds a host of its own and cancels nothing. After 70 frames (1.17 s) the first has
  // set the scale to 0; after 140 (2.33 s) the second has set it to 3.
  Extensions::Hider(box, {0, 0}, 1.0f);
  Extensions::Hider(box, {3, 3}, 2.0f);
  EXPECT_EQ(box->GetComponents<Extensions::HiderHost>().size(), 2u);
  engine.RunFrames(70, 1.0f / 60);
  EXPECT_EQ(box->transform()->localScale(), (engine::Vector2{0, 0}));
  engine.RunFrames(70, 1.0f / 60);
  EXPECT_EQ(box->transform()->localScale(), (engine::Vector2{3, 3}));
  Extensions::Deactivate(box);
  EXPECT_FALSE(box->activeSelf());
  Extensions::Activate(box);
  EXPECT_TRUE(box->activeSelf());
}

}  // namespace
}  // namespace Brawler
