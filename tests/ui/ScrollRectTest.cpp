// Scroll rects: dragging, inertia that stops within the content, the elastic spring back, clamping,
// normalized positions, unscaled time, and buttons inside a scrolled list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace engine::testing {
namespace {

// A 300 x 300 viewport in the middle of the screen (from (250, 150) to (550, 450)) over a list
// 1000 high: it scrolls from 0 (top shown) to 700 (bottom shown).
class ScrollTest : public UiTestScene {
 protected:
  // The content is anchored to the viewport's top edge with its pivot there too, so its anchored y
  // is 0 with the top shown and rises as the list moves up, to 1000 - 300 = 700. The closing frame
  // lets the layout settle before a test touches it.
  ScrollTest() {
    events = MakeEventSystem();
    canvas = MakeCanvas();
    viewport = MakeRect("Viewport", canvas->transform(), {300, 300});
    viewport->gameObject()->AddComponent<Graphic>();
    viewport->gameObject()->AddComponent<RectMask2D>();
    content = MakeRect("Content", viewport, {0, 1000}, {}, {0, 1}, {1, 1}, {0.5f, 1});
    scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->setContent(content);
    scroll->horizontal = false;
    Frames(1);
  }

  float y() const { return content->anchoredPosition().y; }

  /// Drags finger 0 from `from` by `step` per frame for `frames` frames, then lifts it.
  void Fling(Vector2 from, Vector2 step, int frames) {
    events->ProcessPointer(0, PointerPhase::Down, from);
    Vector2 at = from;
    for (int i = 0; i < frames; ++i) {
      at += step;
      events->ProcessPointer(0, PointerPhase::Move, at);
      // A frame passes after each move so that the drag takes time and a speed can be measured
      // from it: 12 units a frame is about 720 a second at 60 frames. The finger is lifted with no
      // pause after the last one.
      Frames(1);
    }
    events->ProcessPointer(0, PointerPhase::Up, at);
  }

  /// Runs frames until the content rests (or the limit), recording its positions.
  std::vector<float> Coast(int limit = 600) {
    std::vector<float> ys;
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      ys.push_back(y());
      // Rest needs both no velocity and a stretch under half a unit (0.25 is its square);
      // otherwise the loop could end while the content still hangs past an edge. A result shorter
      // than the limit proves that rest was reached, which is why tests check the size.
      if (scroll->velocity() == Vector2::zero() && scroll->Overstretch().sqrMagnitude() < 0.25f) break;
    }
    return ys;
  }

  EventSystem* events;
  Canvas* canvas;
  RectTransform* viewport;
  RectTransform* content;
  ScrollRect* scroll;
};

// The content is measured from the point where the drag began, not from the press: 420 - 320 gives
// 100, and going back to 370 gives 50. The 20 units spent on passing the threshold don't move it,
// and neither do the 30 sideways.
TEST_F(ScrollTest, DragMovesTheContentWithTheFinger) {
  events->ProcessPointer(0, PointerPhase::Down, {400, 300});
  events->ProcessPointer(0, PointerPhase::Move, {400, 320});  // the drag starts here, past the threshold
  events->ProcessPointer(0, PointerPhase::Move, {430, 420});
  EXPECT_EQ(content->anchoredPosition(), Vector2(0, 100)) << "vertical only: x stays";
  events->ProcessPointer(0, PointerPhase::Move, {430, 370});
  EXPECT_EQ(y(), 50.0f);
  events->ProcessPointer(0, PointerPhase::Up, {430, 370});
  EXPECT_FALSE(scroll->dragging());
}

// The finger travels 144 units, which leaves the content far from 700, so it can slow down by
// itself without the spring taking part.
TEST_F(ScrollTest, InertiaCoastsSlowsAndStopsWithinTheContent) {
  Fling({400, 200}, {0, 12}, 12);
  const float released = y();
  ASSERT_GT(scroll->velocity().y, 300.0f);
  const auto ys = Coast();
  ASSERT_LT(ys.size(), 600u) << "it comes to rest";
  EXPECT_GT(ys.back(), released + 50.0f) << "it went on after the finger left";
  EXPECT_LE(ys.back(), 700.0f);
  for (size_t i = 1; i < ys.size(); ++i) {
    EXPECT_GE(ys[i], ys[i - 1]) << "never turns back";
    // Two earlier positions are needed to compare one step with the step before; the small
    // allowance is for rounding.
    if (i >= 2) {
      EXPECT_LE(ys[i] - ys[i - 1], ys[i - 1] - ys[i - 2] + 1e-3f) << "slows down every frame";
    }
  }
  EXPECT_EQ(scroll->velocity(), Vector2::zero());
  // Thirty more frames must change nothing, so the zero velocity is a real stop and not a passing
  // value.
  const float rest = y();
  Frames(30);
  EXPECT_EQ(y(), rest);
}

// At 25 units a frame the list leaves the finger at about 1500 a second, enough to run past 700.
// The edge is then met within half a unit, the same closeness at which Coast accepts rest.
TEST_F(ScrollTest, StrongFlingPastTheEndSpringsBackToTheEdge) {
  Fling({400, 160}, {0, 25}, 10);
  const auto ys = Coast();
  ASSERT_LT(ys.size(), 600u);
  EXPECT_GT(*std::max_element(ys.begin(), ys.end()), 705.0f) << "it overshot the end";
  EXPECT_NEAR(y(), 700.0f, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

// The resistance grows with the stretch. The first 200 units past the top may move the content by
// less than 120, and 100 more by less than 50.
TEST_F(ScrollTest, PullingPastTheTopStretchesLikeARubberBandAndReturns) {
  events->ProcessPointer(0, PointerPhase::Down, {400, 400});
  events->ProcessPointer(0, PointerPhase::Move, {400, 380});
  events->ProcessPointer(0, PointerPhase::Move, {400, 180});  // 200 down, past the top
  EXPECT_LT(y(), 0.0f);
  EXPECT_GT(y(), -200.0f * 0.6f) << "follows the finger less than one to one";
  const float deeper = y();
  events->ProcessPointer(0, PointerPhase::Move, {400, 80});
  EXPECT_LT(y(), deeper);
  EXPECT_GT(y() - deeper, -100.0f * 0.5f);
  events->ProcessPointer(0, PointerPhase::Up, {400, 80});
  Frames(60);
  EXPECT_NEAR(y(), 0.0f, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

// Covers both ways past an edge, a drag over the top and a fling over the bottom. The pull must
// leave y at exactly 0, with none of the elastic stretch.
TEST_F(ScrollTest, ClampedContentNeverPassesAnEdge) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  events->ProcessPointer(0, PointerPhase::Down, {400, 400});
  events->ProcessPointer(0, PointerPhase::Move, {400, 380});
  events->ProcessPointer(0, PointerPhase::Move, {400, 180});
  EXPECT_EQ(y(), 0.0f);
  events->ProcessPointer(0, PointerPhase::Up, {400, 180});
  Fling({400, 160}, {0, 25}, 10);
  for (float v : Coast()) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 700.001f);
  }
  EXPECT_NEAR(y(), 700.0f, 0.001f);
}

TEST_F(ScrollTest, ScrollsOnUnscaledTimeWhileTheGameIsPaused) {
  Time::SetTimeScale(0.0f);
  Fling({400, 200}, {0, 12}, 12);
  const float released = y();
  Frames(30);
  EXPECT_GT(y(), released + 30.0f);
  // The time scale is global, so it is put back for whatever runs next. A failed EXPECT doesn't
  // leave the test, so this line is still reached.
  Time::SetTimeScale(1.0f);
}

// The normalized value runs against the anchored y: y is (1 - value) x 700, so 0.25 gives 525 and
// a y of 350 gives 0.5.
TEST_F(ScrollTest, NormalizedPositionRunsFromTheBottomToTheTop) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  scroll->setVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(y(), 700.0f, 1e-3f);
  scroll->setVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), 525.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
  std::vector<Vector2> told;
  // Added after the setters above, so that it records only the direct move of the content, which
  // is noticed in the next frame and told once.
  scroll->onValueChanged.AddListener([&](Vector2 p) { told.push_back(p); });
  content->setAnchoredPosition({0, 350});
  Frames(1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NEAR(told[0].y, 0.5f, 1e-4f);
}

// With 120 units in a viewport of 300 there is nothing to scroll, so both ends are the same place,
// y 0, and content left at 60 must spring back to it.
TEST_F(ScrollTest, ShortContentRestsAtTheTop) {
  content->setSizeDelta({0, 120});
  content->setAnchoredPosition({0, 60});
  Coast();
  EXPECT_NEAR(y(), 0.0f, 0.5f);
}

TEST_F(ScrollTest, ButtonInTheListClicksOnATapButNotOnAScroll) {
  RectTransform* row = MakeRect("Row", content, {280, 60}, {0, -100}, {0.5f, 1}, {0.5f, 1});
  row->gameObject()->AddComponent<Graphic>();
  auto* button = row->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  // The row's middle is 100 below the viewport's top edge (450).
  events->ProcessPointer(0, PointerPhase::Down, {400, 350});
  events->ProcessPointer(0, PointerPhase::Up, {400, 350});
  EXPECT_EQ(clicks, 1);
  // Starts on the row as the tap did, but moves 60 units. The scroll takes the press over, so the
  // button must neither click nor stay pressed.
  Fling({400, 350}, {0, 6}, 10);
  EXPECT_EQ(clicks, 1) << "scrolling the list is no click";
  EXPECT_GT(y(), 20.0f);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ScrollTest, RowsScrolledOutOfTheViewportCannotBePressed) {
  // A row below the viewport's bottom edge (150): it lies in the list but is clipped away.
  RectTransform* row = MakeRect("Hidden", content, {280, 60}, {0, -400}, {0.5f, 1}, {0.5f, 1});
  row->gameObject()->AddComponent<Graphic>();
  auto* button = row->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  events->ProcessPointer(0, PointerPhase::Down, {400, 50});
  events->ProcessPointer(0, PointerPhase::Up, {400, 50});
  EXPECT_EQ(clicks, 0);
  // Moves the list up by 350, which brings the row's middle from 50 to 400, between the viewport's
  // edges at 150 and 450.
  scroll->setVerticalNormalizedPosition(0.5f);  // now it is inside
  events->ProcessPointer(0, PointerPhase::Down, {400, 50 + 350});
  events->ProcessPointer(0, PointerPhase::Up, {400, 50 + 350});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::testing
