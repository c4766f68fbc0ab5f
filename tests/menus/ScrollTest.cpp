// The carousel's scroll controller: rubber-band edges, clamping, inertia, snapping, animated scrolls
// and the centred index; the card pool's looped indices.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "ui/ScrollPositionController.h"
#include "ui/ScrollView.h"

namespace Brawler {
namespace {

// Steps a scroll controller by hand and checks where it stands, how fast it moves and which index
// it last reported. The fixture owns the clock: Run adds dt to t and passes both to Step, so an
// animation or a fling gets exactly the time a test gives it. Reported indices gather in `seen`,
// and the last one is compared with the resting position. The looped indices of ScrollView are
// checked on their own, since they need no controller.
struct Indices : IScrollIndexEventInvoker {
  std::vector<int> seen;
  void InvokeIndex(int index) override { seen.push_back(index); }
};

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c = engine::GameObject::Create("Scroll")->AddComponent<ScrollPositionController>();
    c->setEnabled(false);  // stepped by hand with a fixed clock
    c->dataCount = 5;
    c->Construct(&indices);
  }
  // Runs the controller for `seconds` at 60 steps a second from the clock `t`.
  void Run(float seconds) {
    // The count is cut to whole steps: 0.3 seconds give 18 steps and 0.35 give 21.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      t += dt;
      c->Step(dt, t);
    }
  }
  static constexpr float dt = 1.0f / 60;
  engine::Engine engine;
  ScrollPositionController* c = nullptr;
  Indices indices;
  float t = 0;
};

TEST_F(ScrollTest, OffsetAndRubberBandFollowTheMode) {
  c->movementType = MovementType::Elastic;
  // Five items make 0 to 4 the valid range, so -0.5 needs +0.5 to come back and 4.5 needs 4 - 4.5
  // = -0.5.
  EXPECT_FLOAT_EQ(c->CalculateOffset(-0.5f), 0.5f);
  EXPECT_FLOAT_EQ(c->CalculateOffset(4.5f), -0.5f);
  EXPECT_FLOAT_EQ(c->CalculateOffset(2.0f), 0.0f);
  c->movementType = MovementType::Unrestricted;
  EXPECT_FLOAT_EQ(c->CalculateOffset(-3.0f), 0.0f);
  // (1 - 1 / (|over| * 0.55 / size + 1)) * size * sign(over)
  EXPECT_NEAR(ScrollPositionController::RubberDelta(1.0f, 1.0f), 1 - 1 / 1.55f, 1e-6f);
  EXPECT_NEAR(ScrollPositionController::RubberDelta(-1.0f, 1.0f), -(1 - 1 / 1.55f), 1e-6f);
  EXPECT_FLOAT_EQ(ScrollPositionController::EaseInOutCubic(0, 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ScrollPositionController::EaseInOutCubic(0, 1, 1.0f), 1.0f);
}

TEST_F(ScrollTest, ElasticReturnsFromBeyondTheEndAndClampedStaysInside) {
  c->movementType = MovementType::Elastic;
  c->UpdatePosition(-0.6f);
  Run(1.0f);
  EXPECT_NEAR(c->currentScrollPosition, 0.0f, 0.01f);

  c->movementType = MovementType::Clamped;
  // With snapping off, the clamp alone has to stop the fling; from 3, a few steps at 20 a second
  // would pass the last index, 4.
  c->snap.Enable = false;
  c->UpdatePosition(3.0f);
  c->velocity = 20.0f;  // a fling past the last item
  Run(0.5f);
  EXPECT_LE(c->currentScrollPosition, 4.0f + 1e-4f);
}

TEST_F(ScrollTest, AFlingSlowsByTheRateAndSnapsToTheNearestIndex) {
  c->movementType = MovementType::Unrestricted;
  c->dataCount = 30;
  c->UpdatePosition(2.0f);
  c->velocity = 4.0f;
  t += dt;
  c->Step(dt, t);
  // The rate is a power of the elapsed time, so the slowing doesn't depend on the step length:
  // 0.03^(1/60) is about 0.943, which takes 4 to about 3.77.
  EXPECT_NEAR(c->velocity, 4.0f * std::pow(0.03f, dt), 1e-4f);
  Run(3.0f);
  EXPECT_FALSE(c->autoScrolling);
  EXPECT_EQ(c->velocity, 0.0f);
  EXPECT_FLOAT_EQ(c->currentScrollPosition, std::round(c->currentScrollPosition));
  EXPECT_GT(c->currentScrollPosition, 2.0f);
  EXPECT_EQ(indices.seen.back(), static_cast<int>(c->currentScrollPosition));
}

TEST_F(ScrollTest, SetScrollPositionAnimatesOverTwiceTheSnapDurationAndReportsTheIndex) {
  c->SetScrollPosition(3);
  Run(0.3f);
  EXPECT_TRUE(c->autoScrolling);
  EXPECT_NEAR(c->currentScrollPosition, 1.5f, 0.2f);  // half-way, by the eased curve
  // 0.65 seconds have now passed in all, just beyond the 0.6 the animation takes.
  Run(0.35f);
  EXPECT_FALSE(c->autoScrolling);
  EXPECT_FLOAT_EQ(c->currentScrollPosition, 3.0f);
  EXPECT_EQ(indices.seen.back(), 3);

  // No matching card: -1, then the elastic return brings the carousel to the first card.
  c->SetScrollPosition(-1);
  Run(1.5f);
  EXPECT_NEAR(c->currentScrollPosition, 0.0f, 0.01f);
}

TEST_F(ScrollTest, AnEmptyListScrollsToAValidIndex) {
  // A remainder by a count of zero has no value, so the index must fall back to 0.
  c->dataCount = 0;
  c->movementType = MovementType::Unrestricted;
  c->SetScrollPosition(0);
  Run(1.0f);
  for (int index : indices.seen) EXPECT_EQ(index, 0);
  EXPECT_FALSE(std::isnan(c->currentScrollPosition));
}

TEST(ScrollViewLoop, IndicesWrapBothWays) {
  EXPECT_EQ(ScrollView::GetLoopIndex(-1, 5), 4);
  // The C++ remainder keeps the sign: -6 % 5 is -1, which needs another 5 to become 4.
  EXPECT_EQ(ScrollView::GetLoopIndex(-6, 5), 4);
  EXPECT_EQ(ScrollView::GetLoopIndex(7, 5), 2);
  EXPECT_EQ(ScrollView::GetLoopIndex(3, 5), 3);
  EXPECT_EQ(ScrollView::GetLoopIndex(3, 0), 0);
}

}  // namespace
}  // namespace Brawler
