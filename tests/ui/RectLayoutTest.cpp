// Rect transforms to screen rectangles, canvas scaling from a reference resolution, and screen points
// converted into an element's local space.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "UiTestScene.h"

namespace engine::testing {
namespace {

// Anchors and pivot are fractions, of the parent and of the element itself; the other two vectors
// are in pixels here. The screen's origin is at the bottom left with y pointing up, and the
// expected rectangle is x, y, width, height.
struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect expected;  // on the 800 x 600 screen
};

class RectLayoutTable : public UiTestScene, public ::testing::WithParamInterface<RectCase> {};

// The size is the span between the anchors plus sizeDelta. The pivot stands at the point between
// the anchors that the pivot fractions pick out, moved by the anchored position, and the lower
// left corner lies pivot times size before it.
TEST_P(RectLayoutTable, AnchorsAndPivotPlaceTheElementOnTheScreen) {
  const RectCase& c = GetParam();
  Canvas* canvas = MakeCanvas();
  RectTransform* rt =
      MakeRect("Element", canvas->transform(), c.sizeDelta, c.anchored, c.anchorMin, c.anchorMax, c.pivot);
  canvas->UpdateLayout();
  ExpectRectNear(rt->worldRect(), c.expected);
}

// StretchedWithInsets traced: the size is 800 - 40 = 760 by 600 - 60 = 540, the pivot stands at
// (400 - 10, 300 - 10) = (390, 290), and the corner is at (390 - 380, 290 - 270) = (10, 20).
// RightColumnHalfHeight has anchors from 150 to 450 in height, so a sizeDelta of 0 still gives a
// height of 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTable,
    ::testing::Values(
        RectCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
        RectCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        RectCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {690, 530, 100, 50}},
        RectCase{"PivotTopLeftAtCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {400, 200, 200, 100}},
        RectCase{"StretchedFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 800, 600}},
        // Insets left 10, bottom 20, right 30, top 40.
        RectCase{"StretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 760, 540}},
        RectCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 80}, {10, 5, 780, 80}},
        RectCase{"RightColumnHalfHeight", {1, 0.25f}, {1, 0.75f}, {1, 0.5f}, {0, 0}, {120, 0}, {680, 150, 120, 300}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST_F(UiTestScene, OffsetsAreInsetsFromTheAnchors) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Panel", canvas->transform(), {0, 0}, {}, {0, 0}, {1, 1});
  // Offsets run from each anchor to the matching corner, so an inset at the top right is negative.
  // Width is 800 - 10 - 30 = 760, height 600 - 20 - 40 = 540.
  rt->setOffsetMin({10, 20});
  rt->setOffsetMax({-30, -40});
  ExpectRectNear(rt->worldRect(), {10, 20, 760, 540});
  // Read back after both setters: setting the upper corner must leave the lower one where it was,
  // although both are expressed through the same size and position.
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
}

// The panel covers 200..600 by 200..400 at first, which puts the corner element at (580, 380). At
// 600 x 300 it covers 100..700 by 150..450, and the corner moves to (680, 430).
TEST_F(UiTestScene, ChildFollowsItsParentWhenTheParentResizes) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 200});
  RectTransform* corner = MakeRect("Corner", panel, {20, 20}, {0, 0}, {1, 1}, {1, 1}, {1, 1});
  // Reading the rectangle before the resize also makes sure that a value worked out earlier is not
  // returned afterwards.
  ExpectRectNear(corner->worldRect(), {580, 380, 20, 20});
  panel->setSizeDelta({600, 300});
  // The anchored position is kept: the corner stays in the panel's top-right corner.
  ExpectRectNear(corner->worldRect(), {680, 430, 20, 20});
  EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
}

// With both anchors at the parent's bottom left corner, the anchored position and the world
// position are the same numbers.
TEST_F(UiTestScene, SettingTheWorldPositionUpdatesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Mover", canvas->transform(), {50, 50}, {}, {0, 0}, {0, 0});
  rt->setPosition({300, 200});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(300, 200));
  // A layout after the move must not push the element back to where it was.
  canvas->UpdateLayout();
  EXPECT_EQ(rt->position(), Vector2(300, 200));
}

// The match value is read as 0 for the width and 1 for the height; the Expand and Shrink cases
// leave it at 0.
struct ScaleCase {
  const char* name;
  Vector2 screen;
  CanvasScaler::ScreenMatchMode mode;
  float match;
  float expectedScale;
};

class CanvasScaleTable : public UiTestScene, public ::testing::WithParamInterface<ScaleCase> {};

// TabletFollowsWidth traced: the scale is 800 / 1920 = 0.4167, so the canvas measures 1920 x 1440
// units. The badge becomes 80 x 45 pixels with its corner at (720, 555).
TEST_P(CanvasScaleTable, ReferenceResolutionGivesTheScaleAndTheCanvasSize) {
  const ScaleCase& c = GetParam();
  // The screen is set before the canvas is made, so the first layout already sees the size of this
  // case.
  ui->SetScreenSize(c.screen);
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->screenMatchMode = c.mode;
  scaler->matchWidthOrHeight = c.match;
  // A 192 x 108 badge in the top-right corner of the reference layout.
  RectTransform* badge = MakeRect("Badge", canvas->transform(), {192, 108}, {}, {1, 1}, {1, 1}, {1, 1});
  canvas->UpdateLayout();

  EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
  // The canvas rectangle is in its own units, not pixels. Multiplied by the scale it has to fill
  // the screen in both directions, also where the aspect differs from the reference.
  const Rect r = canvas->rectTransform()->rect();
  EXPECT_NEAR(r.width * c.expectedScale, c.screen.x, 0.05f);
  EXPECT_NEAR(r.height * c.expectedScale, c.screen.y, 0.05f);
  ExpectRectNear(badge->worldRect(),
                 {c.screen.x - 192 * c.expectedScale, c.screen.y - 108 * c.expectedScale, 192 * c.expectedScale,
                  108 * c.expectedScale},
                 0.05f);
}

using Match = CanvasScaler::ScreenMatchMode;
// On the 800 x 600 tablet the width ratio is 0.4167 and the height ratio 0.5556. Expand takes the
// smaller one and Shrink the larger, and half-way is their geometric mean, about 0.481, not the
// average. With UltraWidePhone the height decides, so the scale stays 1 and the canvas simply gets
// wider.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaleTable,
    ::testing::Values(ScaleCase{"SameAsReference", {1920, 1080}, Match::MatchWidthOrHeight, 0, 1.0f},
                      ScaleCase{"SmallerSameAspect", {1280, 720}, Match::MatchWidthOrHeight, 0, 2.0f / 3.0f},
                      ScaleCase{"TabletFollowsWidth", {800, 600}, Match::MatchWidthOrHeight, 0, 800.0f / 1920.0f},
                      ScaleCase{"TabletFollowsHeight", {800, 600}, Match::MatchWidthOrHeight, 1, 600.0f / 1080.0f},
                      ScaleCase{"TabletHalfWay",
                                {800, 600},
                                Match::MatchWidthOrHeight,
                                0.5f,
                                std::sqrt(800.0f / 1920.0f * 600.0f / 1080.0f)},
                      ScaleCase{"TabletExpand", {800, 600}, Match::Expand, 0, 800.0f / 1920.0f},
                      ScaleCase{"TabletShrink", {800, 600}, Match::Shrink, 0, 600.0f / 1080.0f},
                      ScaleCase{"UltraWidePhone", {2340, 1080}, Match::MatchWidthOrHeight, 1, 1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// The canvas keeps its scaler between layouts and still follows one that comes, is switched off or
// on, or goes.
TEST_F(UiTestScene, CanvasScaleFollowsItsScalerComingAndGoing) {
  ui->SetScreenSize({1280, 720});
  Canvas* canvas = MakeCanvas();
  // The only layout in this test, made while there is no scaler. From here on scaleFactor() itself
  // must notice each change, since nothing asks for another layout.
  canvas->UpdateLayout();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "no scaler";
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  // Both directions give the same ratio, 1280 / 1920 = 720 / 1080 = 2/3, so the result does not
  // depend on how width and height are mixed.
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-4f) << "a scaler added after the first layout";
  scaler->setEnabled(false);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "switched off";
  scaler->setEnabled(true);
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-4f);
  Object::DestroyImmediate(scaler);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "destroyed";
}

// The scaler keeps its last factor between asks; each public setting changed in place, and the
// screen, gives the factor worked out afresh.
TEST_F(UiTestScene, CanvasScaleFollowsEverySettingOfItsScaler) {
  ui->SetScreenSize({1280, 720});
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  canvas->UpdateLayout();
  // Works the expected factor out from the current settings each time it is called, without going
  // through the factor the scaler keeps.
  auto fresh = [&] {
    return scaler->uiScaleMode == CanvasScaler::ScaleMode::ConstantPixelSize
               ? scaler->scaleFactor
               : CanvasScaler::ScaleWithScreenSizeFor(scaler->referenceResolution, scaler->screenMatchMode,
                                                      scaler->matchWidthOrHeight, ui->screenSize());
  };
  // The steps build on each other, so their order matters. After the screen step the ratios are
  // 800 / 800 = 1 and 450 / 600 = 0.75; Expand then gives 0.75, and the even mix gives the square
  // root of 0.75, about 0.866. A step inserted here must change the factor, or the EXPECT_NE below
  // fails.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"reference",
       [&] {
         scaler->referenceResolution = {800, 600};
       }},
      {"screen",
       [&] {
         ui->SetScreenSize({800, 450});
       }},
      {"match mode", [&] { scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; }},
      {"mix",
       [&] {
         scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, scaler->matchWidthOrHeight = 0.5f;
       }},
      {"constant",
       [&] { scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize, scaler->scaleFactor = 1.5f; }},
      {"constant factor", [&] { scaler->scaleFactor = 2.5f; }},
  };
  float before = canvas->scaleFactor();
  for (const auto& [name, change] : changes) {
    change();
    // Asked before the layout, so a factor kept from the previous step would be caught here.
    const float now = canvas->scaleFactor();
    EXPECT_FLOAT_EQ(now, fresh()) << name;
    EXPECT_NE(now, before) << name << " changed nothing";
    before = now;
    canvas->UpdateLayout();
    // The layout must use the new factor too: at 2.5 the 800 pixel screen is 320 units wide, and
    // 320 * 2.5 = 800.
    EXPECT_NEAR(canvas->rectTransform()->rect().width * now, ui->screenSize().x, 0.05f) << name;
  }
}

// A root canvas fitted once is fitted again after anything moved its rectangle, by a setter or
// through a parent that is no rect transform.
TEST_F(UiTestScene, ARootCanvasIsFittedBackAfterItsRectangleIsMoved) {
  ui->SetScreenSize({1280, 720});
  // A plain object without a rect transform. Moving it shifts the canvas in the world while none
  // of the canvas's own values change.
  GameObject* holder = GameObject::Create("Holder");
  Canvas* canvas = MakeCanvas();
  canvas->transform()->SetParent(holder->transform(), false);
  RectTransform* rt = canvas->rectTransform();
  // The first fit. Everything after it tests that a canvas already fitted notices that it has been
  // disturbed.
  canvas->UpdateLayout();
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"size",
       [&] {
         rt->setSizeDelta({10, 10});
       }},
      {"anchors",
       [&] {
         rt->setAnchors({0.2f, 0.2f}, {0.4f, 0.4f});
       }},
      {"pivot",
       [&] {
         rt->setPivot({0, 1});
       }},
      {"position",
       [&] {
         rt->setPosition({3, 4});
       }},
      {"scale",
       [&] {
         rt->setLocalScale({2, 2});
       }},
      {"turn", [&] { rt->setLocalRotation(30); }},
      {"the parent moves",
       [&] {
         // No setter of the canvas is called here, so the fit cannot rely on those alone to learn
         // that it is out of date.
         holder->transform()->setPosition({50, -20});
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    canvas->UpdateLayout();
    // There is no scaler, so the factor is 1 and the fitted rectangle is the whole screen whatever
    // the step did.
    ExpectRectNear(rt->worldRect(), {0, 0, 1280, 720});
    // Checked apart from the rectangle, so that a leftover turn or scale is reported by itself.
    EXPECT_EQ(rt->localRotation(), 0.0f) << name;
    EXPECT_EQ(rt->localScale().x, 1.0f) << name;
  }
}

// The bar is stretched along the top edge with its pivot there, so its y is the screen height less
// 40: 600 - 40 = 560, then 768 - 40 = 728. Its width has a sizeDelta of 0 and follows the screen.
TEST_F(UiTestScene, CanvasFollowsTheScreenWhenItResizes) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = MakeRect("Bar", canvas->transform(), {0, 40}, {}, {0, 1}, {1, 1}, {0.5f, 1});
  ExpectRectNear(bar->worldRect(), {0, 560, 800, 40});
  ui->SetScreenSize({1024, 768});
  canvas->UpdateLayout();
  ExpectRectNear(bar->worldRect(), {0, 728, 1024, 40});
}

// The quarter turn points the element's x axis up the screen. Half its length is 100 units, or 200
// pixels at scale 2, so it reaches from y = 150 to y = 550; the last two points lie 10 pixels
// either side of that upper end.
TEST_F(UiTestScene, ScreenPointConvertsIntoARotatedScaledElement) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Stick", canvas->transform(), {200, 100}, {100, 50});
  rt->setLocalRotation(90.0f);
  rt->setLocalScale({2, 2});
  canvas->UpdateLayout();
  // Centre of the stick on the screen: (400 + 100, 300 + 50).
  Vector2 local;
  // An ASSERT, because the coordinates checked next mean nothing if the conversion failed.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 350}, local));
  EXPECT_EQ(local, Vector2(0, 0));
  // 20 pixels up the screen is 10 local units along the stick's x axis (turned a quarter, scaled twice).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 370}, local));
  EXPECT_NEAR(local.x, 10.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 540}));   // 95 units along x
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 560}));  // 105: outside
}

TEST_F(UiTestScene, DegenerateElementConvertsNothing) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Flat", canvas->transform(), {100, 100});
  // A zero scale squashes the element to a line, so many local points share one screen point and
  // the conversion cannot be reversed.
  rt->setLocalScale({0, 1});
  // Starts away from zero to show that a failed conversion writes the output as well, leaving (0,
  // 0) rather than the old value.
  Vector2 local{5, 5};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {400, 300}, local));
  EXPECT_EQ(local, Vector2(0, 0));
}

}  // namespace
}  // namespace engine::testing
