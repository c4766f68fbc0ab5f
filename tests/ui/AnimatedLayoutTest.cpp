// Animated layout elements: screens animate an element's place, size, scale and colour, chain the
// steps through completion actions, ask whether it animates and cancel it.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/core/Time.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"

namespace engine::testing {
namespace {

// Each test starts animations on an element and steps frames of fixed length by hand, so the
// expected values follow from elapsed time over duration. The fixture builds one canvas holding a
// banner whose image and animated layout share a game object, and the tests read results back
// through the rect, the image or the element. End values are mostly compared exactly, so a
// finished animation has to land on its target, not merely near it.
class AnimatedLayoutTest : public UiTestScene {
 public:
  AnimatedLayoutTest() {
    canvas = MakeCanvas();
    rt = MakeRect("Banner", canvas->transform(), {200, 100});
    image = rt->gameObject()->AddComponent<UiImage>();
    element = rt->gameObject()->AddComponent<AnimatedLayout>();
  }
  Canvas* canvas;
  RectTransform* rt;
  UiImage* image;
  AnimatedLayout* element;
};

TEST_F(AnimatedLayoutTest, OpensWhileTheGameIsPausedAndHidesOnCompletion) {
  Time::SetTimeScale(0.0f);  // the pause menu opens over a stopped game
  rt->setLocalScale({0, 0});
  element->setColor(Color::clear());
  element->ScaleTo(1.0f, 0.5f);
  element->ColorTo(Color(0, 0, 0, 150.0f / 255.0f), 0.5f);
  EXPECT_TRUE(element->IsAnimating());
  // Two frames of 0.25 s cover the whole 0.5 s although the time scale is 0, so the animations
  // must advance on unscaled time.
  Frames(2, 0.25f);
  EXPECT_EQ(rt->localScale(), Vector2(1, 1));
  EXPECT_EQ(element->color(), Color(0, 0, 0, 150.0f / 255.0f));
  EXPECT_FALSE(element->IsAnimating());

  element->ScaleTo(0.0f, 0.5f).OnComplete([this] { rt->gameObject()->SetActive(false); });
  Frames(2, 0.25f);
  EXPECT_FALSE(rt->gameObject()->activeSelf());
  Time::SetTimeScale(1.0f);
}

TEST_F(AnimatedLayoutTest, CancelStopsEveryAnimationOfTheElementOnly) {
  RectTransform* other = MakeRect("Other", canvas->transform(), {10, 10});
  auto* otherElement = other->gameObject()->AddComponent<AnimatedLayout>();
  element->MoveXTo(100, 1.0f);
  element->AlphaTo(0.0f, 1.0f).SetDelay(0.5f);
  otherElement->MoveYTo(50, 1.0f);
  Frames(1, 0.25f);
  element->CancelAnimations();
  EXPECT_FALSE(element->IsAnimating());
  // Elapsed time reaches 1.25 s, past the cancelled move's end and the fade's 0.5 s delay, so
  // anything still running would show. The banner stays at a quarter of its way, 100 * 0.25 = 25,
  // while the other element finishes.
  Frames(4, 0.25f);
  EXPECT_NEAR(rt->anchoredPosition().x, 25.0f, 1e-3f);
  EXPECT_EQ(image->color().a, 1.0f) << "the delayed fade never started";
  EXPECT_EQ(other->anchoredPosition(), Vector2(0, 50));
}

TEST_F(AnimatedLayoutTest, ShakeThenReturnToTheRestingPlace) {
  // A hit: over 0.1 s to the shaken place, then over 0.05 s back to where it rests.
  const Vector2 rest = rt->anchoredPosition();
  element->ease = Ease::OutQuad;
  element->MoveTo(rest + Vector2(6, -4), 0.1f).OnComplete([this, rest] { element->MoveTo(rest, 0.05f); });
  // Half the time gives 1 - 0.5 * 0.5 = 0.75 of the way, so x is about 4.5 past rest; a linear
  // move would give just 3.
  Frames(1, 0.05f);
  EXPECT_GT(rt->anchoredPosition().x, 3.0f) << "eased out: more than half-way at half the time";
  Frames(1, 0.05f);
  EXPECT_EQ(rt->anchoredPosition(), rest + Vector2(6, -4));
  // The completion action starts the second move within the frame that ends the first, leaving no
  // idle gap between them.
  EXPECT_TRUE(element->IsAnimating()) << "the way back is tracked too";
  Frames(1, 0.05f);
  EXPECT_EQ(rt->anchoredPosition(), rest);
  EXPECT_FALSE(element->IsAnimating());
}

TEST_F(AnimatedLayoutTest, ElementWithOnlyACanvasGroupFadesTheGroup) {
  GameObject* holder = MakeRect("Holder", canvas->transform(), {10, 10})->gameObject();
  auto* group = holder->AddComponent<CanvasGroup>();
  auto* fade = holder->AddComponent<AnimatedLayout>();
  // With no image on the holder, only the colour's alpha has somewhere to go: the group's alpha,
  // which color() also reads back.
  fade->ColorTo(Color(1, 1, 1, 0.25f), 1.0f);
  Frames(4, 0.25f);
  EXPECT_EQ(group->alpha, 0.25f);
  EXPECT_EQ(fade->color().a, 0.25f);
}

}  // namespace
}  // namespace engine::testing
