// Tweens: ease curves, delays, loops, completion callbacks, kill, and scaled against unscaled time.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Tweens.h"

namespace engine::testing {
namespace {

// Frame lengths that add up exactly in binary, so no test depends on rounding luck.
constexpr float kQuarter = 0.25f;

// The panel starts at the origin with a size of 100 x 100, so a tween's expected value is mostly
// just its progress times its target.
class TweenTest : public UiTestScene {
 protected:
  TweenTest() {
    canvas = MakeCanvas();
    panel = MakeRect("Panel", canvas->transform(), {100, 100}, {0, 0});
  }
  Canvas* canvas;
  RectTransform* panel;
};

// Two tweens of the same length run side by side while the game is paused, and only the unscaled
// one may move. Four frames of a quarter second finish it.
TEST_F(TweenTest, UnscaledTweenCompletesOnceUnderTimeScaleZero) {
  Time::SetTimeScale(0.0f);
  int done = 0;
  Tween menu = Tweens::AnchorPos(panel, {200, 0}, 1.0f).SetUnscaledTime().OnComplete([&] { ++done; });
  RectTransform* world = MakeRect("World", canvas->transform(), {10, 10});
  int worldDone = 0;
  Tweens::AnchorPos(world, {200, 0}, 1.0f).OnComplete([&] { ++worldDone; });

  Frames(2, kQuarter);
  EXPECT_NEAR(panel->anchoredPosition().x, 100.0f, 1e-3f);
  EXPECT_TRUE(menu.IsActive());
  Frames(2, kQuarter);
  EXPECT_EQ(panel->anchoredPosition(), Vector2(200, 0));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(menu.IsActive());
  Frames(8, kQuarter);
  EXPECT_EQ(done, 1) << "the callback runs once";
  // The game-time tween has not moved while the game is paused.
  EXPECT_EQ(world->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(worldDone, 0);
  Time::SetTimeScale(1.0f);
  // The game-time tween needs its full second from here. If the paused time had been saved up, it
  // would have ended sooner; if it had been dropped, it wouldn't end at all.
  Frames(4, kQuarter);
  EXPECT_EQ(world->anchoredPosition(), Vector2(200, 0));
  EXPECT_EQ(worldDone, 1);
}

// The scale goes from 1 to 3. Four frames count as half a second of game time, so it stands
// halfway at 2, and four more finish it.
TEST_F(TweenTest, ScaledTweenFollowsTheTimeScale) {
  Time::SetTimeScale(0.5f);
  Tweens::Scale(panel, 3.0f, 1.0f);
  Frames(4, kQuarter);  // one real second is half a second of game time
  EXPECT_NEAR(panel->localScale().x, 2.0f, 1e-4f);
  Frames(4, kQuarter);
  EXPECT_EQ(panel->localScale(), Vector2(3, 3));
  Time::SetTimeScale(1.0f);
}

// The start value is read when the delay ends, not when the tween is made. From 60 to 100 the
// halfway point is 80; a start of 0 taken at creation would give 50.
TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItStarts) {
  int done = 0;
  Tweens::AnchorPosX(panel, 100.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++done; });
  Frames(1, kQuarter);
  EXPECT_EQ(panel->anchoredPosition().x, 0.0f);
  // Changes y as well, to show that a tween of x alone writes back the y it finds.
  panel->setAnchoredPosition({60, 7});  // moved by something else during the delay
  Frames(1, kQuarter);                  // the delay ends exactly here
  EXPECT_EQ(panel->anchoredPosition(), Vector2(60, 7));
  Frames(2, kQuarter);
  EXPECT_NEAR(panel->anchoredPosition().x, 80.0f, 1e-3f);
  EXPECT_EQ(panel->anchoredPosition().y, 7.0f) << "the other coordinate is kept";
  Frames(2, kQuarter);
  EXPECT_EQ(panel->anchoredPosition().x, 100.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EaseShapesTheProgress) {
  Tween t = Tweens::AnchorPosX(panel, 100.0f, 1.0f).SetEase(Ease::InQuad);
  Frames(2, kQuarter);
  EXPECT_NEAR(panel->anchoredPosition().x, 25.0f, 1e-3f);
  t.SetEase(Ease::OutQuad);  // takes effect at once
  Frames(1, kQuarter);
  EXPECT_NEAR(panel->anchoredPosition().x, 100.0f * (1.0f - 0.0625f), 1e-3f);
}

struct LoopCase {
  const char* name;
  // The number of runs in all, not of repeats; -1 goes on without end.
  int loops;
  LoopType type;
  // Entries past the tween's end check that the last value is held. On a restart the boundary
  // belongs to the new loop, so x reads 0 at 1 s and not 100; only the final loop shows its
  // target.
  std::vector<float> expected;  // x after each quarter second of a 1 s tween from 0 to 100
  // Also says whether the tween should be over: 0 marks the endless cases, which must still be
  // active at the last sample.
  int callbacks;
};

// Joins the fixture's canvas and panel to the parameters, so each case starts with a fresh panel
// at x 0.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, LoopsRunAndEndAsAsked) {
  const LoopCase& c = GetParam();
  int done = 0;
  Tween t = Tweens::AnchorPosX(panel, 100.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++done; });
  for (size_t i = 0; i < c.expected.size(); ++i) {
    Frames(1, kQuarter);
    EXPECT_NEAR(panel->anchoredPosition().x, c.expected[i], 1e-3f) << "after " << (i + 1) * kQuarter << " s";
  }
  EXPECT_EQ(done, c.callbacks);
  EXPECT_EQ(t.IsActive(), c.callbacks == 0);
}

// In a yoyo every second loop runs backwards, so an even number of loops ends at the start value
// and an odd number at the target. The case names become part of the test names, so they must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    ::testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {25, 50, 75, 100, 100, 100}, 1},
        LoopCase{"RestartTwice", 2, LoopType::Restart, {25, 50, 75, 0, 25, 50, 75, 100, 100}, 1},
        LoopCase{"YoyoTwiceEndsAtTheStart", 2, LoopType::Yoyo, {25, 50, 75, 100, 75, 50, 25, 0, 0}, 1},
        LoopCase{
            "YoyoThriceEndsAtTheTarget", 3, LoopType::Yoyo, {25, 50, 75, 100, 75, 50, 25, 0, 25, 50, 75, 100, 100}, 1},
        LoopCase{
            "EndlessYoyo", -1, LoopType::Yoyo, {25, 50, 75, 100, 75, 50, 25, 0, 25, 50, 75, 100, 75, 50, 25, 0, 25}, 0},
        LoopCase{"EndlessRestart", -1, LoopType::Restart, {25, 50, 75, 0, 25, 50, 75, 0, 25}, 0}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillStopsWithoutTheCallbackAndCompleteJumpsToTheEnd) {
  int done = 0;
  Tween a = Tweens::AnchorPosX(panel, 100.0f, 1.0f).OnComplete([&] { ++done; });
  Frames(2, kQuarter);
  a.Kill();
  Frames(4, kQuarter);
  EXPECT_NEAR(panel->anchoredPosition().x, 50.0f, 1e-3f) << "stays where it was killed";
  EXPECT_EQ(done, 0);

  // Runs back from the 50 where the killed tween left the panel. After a quarter it stands at
  // 37.5, so Complete has a visible jump to make, and it must run the callback that Kill left out.
  Tween b = Tweens::AnchorPosX(panel, 0.0f, 1.0f).OnComplete([&] { ++done; });
  Frames(1, kQuarter);
  b.Complete();
  EXPECT_EQ(panel->anchoredPosition().x, 0.0f);
  EXPECT_EQ(done, 1);
  b.Complete();  // an ended tween ignores further calls
  Frames(4, kQuarter);
  EXPECT_EQ(done, 1);
}

// Tweens are found by the exact object they were given, so the fade of a graphic on the panel's
// own object doesn't count and the result is 2.
TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  RectTransform* other = MakeRect("Other", canvas->transform(), {10, 10});
  auto* image = panel->gameObject()->AddComponent<Graphic>();
  Tweens::AnchorPos(panel, {100, 100}, 1.0f);
  Tweens::Scale(panel, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  Tweens::Fade(image, 0.0f, 1.0f);  // its target is the graphic, not the rect
  Tweens::AnchorPos(other, {100, 100}, 1.0f);
  Frames(1, kQuarter);

  EXPECT_TRUE(Tweens::IsTweening(panel));
  EXPECT_EQ(Tweens::Kill(panel), 2);
  EXPECT_FALSE(Tweens::IsTweening(panel));
  // Taken a quarter of the way in; the tweens that were left alone reach their ends in the four
  // frames that follow.
  const Vector2 stopped = panel->anchoredPosition();
  Frames(4, kQuarter);
  EXPECT_EQ(panel->anchoredPosition(), stopped);
  EXPECT_EQ(other->anchoredPosition(), Vector2(100, 100));
  EXPECT_EQ(image->color().a, 0.0f);
}

// Kill runs the callback before it returns, and the callback starts a new tween on the same
// target. That one must neither be completed nor be counted in the result of 1, yet it already
// makes IsTweening true.
TEST_F(TweenTest, KillWithCompleteRunsTheCallbacksAndLetsThemChain) {
  std::vector<std::string> log;
  Tweens::AnchorPosX(panel, 100.0f, 1.0f).OnComplete([&] {
    log.push_back("moved");
    // A callback may start the next step on the same target: it is not killed with the old one.
    Tweens::AnchorPosY(panel, 40.0f, 0.5f).OnComplete([&] { log.push_back("raised"); });
  });
  Frames(1, kQuarter);
  EXPECT_EQ(Tweens::Kill(panel, true), 1);
  EXPECT_EQ(panel->anchoredPosition().x, 100.0f);
  EXPECT_TRUE(Tweens::IsTweening(panel));
  Frames(2, kQuarter);
  EXPECT_EQ(panel->anchoredPosition(), Vector2(100, 40));
  EXPECT_EQ(log, (std::vector<std::string>{"moved", "raised"}));
}

// The second tween has had no frame in which to begin, but it still counts, jumps to its target
// and runs its callback. The final KillAll returns 0 because nothing is left to stop.
TEST_F(TweenTest, KillAllStopsEveryTweenIncludingOnesJustStarted) {
  RectTransform* other = MakeRect("Other", canvas->transform(), {10, 10});
  int done = 0;
  Tweens::AnchorPos(panel, {100, 100}, 1.0f).OnComplete([&] { ++done; });
  Frames(1, kQuarter);
  Tweens::AnchorPos(other, {100, 100}, 1.0f).OnComplete([&] { ++done; });  // not stepped yet
  EXPECT_EQ(Tweens::KillAll(true), 2);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(panel->anchoredPosition(), Vector2(100, 100));
  EXPECT_EQ(other->anchoredPosition(), Vector2(100, 100));
  EXPECT_EQ(ui->tweens().activeCount(), 0);
  EXPECT_EQ(Tweens::KillAll(), 0);
}

// The object given first does not hold the value; it only ties the tween's life to its own. The
// getter supplies the start and the setter receives each step, so both must refer to variables
// that outlive the tween.
TEST_F(TweenTest, ValuesBehindFunctionsTweenUntilTheirTargetIsFreed) {
  float volume = 0.0f;
  Vector2 offset;
  int volumeSets = 0;
  Tweens::To(
      panel, [&] { return volume; },
      [&](float v) {
        volume = v;
        ++volumeSets;
      },
      1.0f, 1.0f);
  // Without a target nothing can end it early. From zero to (8, -4) it passes (4, -2) at half
  // time.
  Tweens::To(
      nullptr, [&] { return offset; }, [&](Vector2 v) { offset = v; }, Vector2(8, -4), 1.0f);
  Frames(2, kQuarter);
  EXPECT_NEAR(volume, 0.5f, 1e-5f);
  EXPECT_EQ(offset, Vector2(4, -2));
  Object::DestroyImmediate(panel->gameObject());
  // Read after the panel is gone and before the next frames, so a single late call of the setter
  // would show.
  const int setsBefore = volumeSets;
  Frames(2, kQuarter);
  EXPECT_EQ(volumeSets, setsBefore) << "the freed target's value is left alone";
  EXPECT_EQ(offset, Vector2(8, -4)) << "a tween without a target runs to its end";
}

// The eight frames are two seconds where 0.75 were left, so a tween that ran on would have called
// back by then. The end by destruction counts as a kill, not as a completion.
TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
  int done = 0;
  Tween t = Tweens::AnchorPosX(panel, 100.0f, 1.0f).OnComplete([&] { ++done; });
  Frames(1, kQuarter);
  Object::Destroy(panel->gameObject());
  Frames(8, kQuarter);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(ui->tweens().activeCount(), 0);
}

// Four tweens share one object and one second without disturbing each other. At half time the size
// has gone from (100, 100) to (200, 75), and red and blue are mixed evenly with alpha unchanged.
TEST_F(TweenTest, ColourAlphaAndRotationTweens) {
  auto* g = panel->gameObject()->AddComponent<Graphic>();
  g->setColor(Color::red());
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Tweens::Color(g, Color::blue(), 1.0f);
  Tweens::Fade(group, 0.0f, 1.0f);
  Tweens::Rotate(panel, 90.0f, 1.0f);
  Tweens::Size(panel, {300, 50}, 1.0f);
  Frames(2, kQuarter);
  EXPECT_EQ(g->color(), Color(0.5f, 0, 0.5f, 1));
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(panel->localRotation(), 45.0f, 1e-3f);
  EXPECT_EQ(panel->sizeDelta(), Vector2(200, 75));
  Frames(2, kQuarter);
  EXPECT_EQ(g->color(), Color::blue());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(panel->localRotation(), 90.0f);
}

// Both tweens end in the same single frame, and the throwing one was started first, so the second
// callback runs only if the exception is caught around each call and doesn't break the loop.
TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheOthersRun) {
  LogCapture log;
  int done = 0;
  Tweens::AnchorPosX(panel, 10.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::Scale(panel, 2.0f, 0.25f).OnComplete([&] { ++done; });
  Frames(1, kQuarter);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(done, 1);
}

struct EaseCase {
  const char* name;
  Ease ease;
  float atHalf;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly, because tweens are expected to land on their targets without a
// remainder. Progress outside 0 to 1 is clamped, so -2 gives 0 and 7 gives 1, for the overshooting
// curves as well.
TEST_P(EaseTable, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-3f);
  EXPECT_EQ(Evaluate(c.ease, -2.0f), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 7.0f), 1.0f);
}

// In and Out curves mirror each other, so their values at half add up to 1, as 0.125 and 0.875 do,
// and InOut curves meet at 0.5. InExpo is 2^(10t-10), 0.03125 at half; the formula would leave
// about 0.001 at zero, so the exact 0 needs its own case.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseTable,
    ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.5f}, EaseCase{"InQuad", Ease::InQuad, 0.25f},
                      EaseCase{"OutQuad", Ease::OutQuad, 0.75f}, EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f},
                      EaseCase{"InCubic", Ease::InCubic, 0.125f}, EaseCase{"OutCubic", Ease::OutCubic, 0.875f},
                      EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f}, EaseCase{"InSine", Ease::InSine, 0.29289f},
                      EaseCase{"OutSine", Ease::OutSine, 0.70711f}, EaseCase{"InOutSine", Ease::InOutSine, 0.5f},
                      EaseCase{"InExpo", Ease::InExpo, 0.03125f}, EaseCase{"OutExpo", Ease::OutExpo, 0.96875f},
                      EaseCase{"InBack", Ease::InBack, -0.0876975f}, EaseCase{"OutBack", Ease::OutBack, 1.0876975f},
                      EaseCase{"InOutBack", Ease::InOutBack, 0.5f}, EaseCase{"OutBounce", Ease::OutBounce, 0.765625f},
                      EaseCase{"InBounce", Ease::InBounce, 0.234375f}, EaseCase{"InOutBounce", Ease::InOutBounce, 0.5f},
                      EaseCase{"InOutElastic", Ease::InOutElastic, 0.5f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

// Back and elastic curves must leave the range, or they would look like plain ones, while a bounce
// must touch its end without crossing it.
TEST(EaseShape, BackAndElasticOvershootBounceStaysInRange) {
  float lowest = 0, highestBack = 0, highestElastic = 0, bounceMin = 1, bounceMax = 0;
  // Samples 0.01 to 0.99; the two ends are left out because the values there are fixed.
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    highestBack = std::max(highestBack, Evaluate(Ease::OutBack, t));
    highestElastic = std::max(highestElastic, Evaluate(Ease::OutElastic, t));
    bounceMin = std::min(bounceMin, Evaluate(Ease::OutBounce, t));
    bounceMax = std::max(bounceMax, Evaluate(Ease::OutBounce, t));
  }
  EXPECT_LT(lowest, -0.05f);
  EXPECT_GT(highestBack, 1.05f);
  EXPECT_GT(highestElastic, 1.1f);
  EXPECT_GE(bounceMin, 0.0f);
  EXPECT_LE(bounceMax, 1.0f + 1e-6f);
}

}  // namespace
}  // namespace engine::testing
