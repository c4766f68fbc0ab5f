// Screen shapes and the helpers that adapt the interface to them; the interface's small animators.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteAnimation.h"
#include "platform/render/SpriteCycle.h"
#include "platform/ui/AnimationText.h"
#include "platform/ui/ScreenAspect.h"
#include "platform/ui/SlideAnimation.h"
#include "platform/ui/UIElementsReseter.h"
#include "platform/ui/UIScaler.h"

namespace engine::testing {
namespace {

using ScreenHelpersTest = UiTestScene;

TEST_F(ScreenHelpersTest, ScreensFallIntoTheirShapeClass) {
  struct Case {
    Vector2 screen;
    AspectClass expected;
  };
  const std::vector<Case> cases = {
      {{1024, 768}, AspectClass::Tablet},     {{2048, 1536}, AspectClass::Tablet},  // 4:3
      {{1280, 800}, AspectClass::Tablet},                                           // 16:10
      {{1280, 720}, AspectClass::Wide},       {{1920, 1080}, AspectClass::Wide},    // 16:9
      {{2340, 1080}, AspectClass::Wide},      {{2960, 1440}, AspectClass::Wide},
      {{2520, 1080}, AspectClass::UltraWide}, {{3440, 1440}, AspectClass::UltraWide},  // 7:3 and wider
      {{1280, 1024}, AspectClass::UltraWide}, {{720, 1280}, AspectClass::UltraWide},   // 5:4, portrait
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenAspect::ClassOf(c.screen), c.expected) << c.screen.x << "x" << c.screen.y;
    ui->SetScreenSize(c.screen);
    EXPECT_EQ(ScreenAspect::Current(), c.expected) << c.screen.x << "x" << c.screen.y;
  }
}

// A canvas child laid out for all three shapes; the reseter sits on the canvas.
struct ResetScene {
  RectTransform* element;
  RectTransform* untouched;
  UIElementsReseter* reseter;
};

// Builds a layout that is switched on (useCurrentSetup), which the reseter needs before it touches
// an element. The distances come in the order left, top, right, bottom, while the rect stores them
// as two corners, left with bottom and right with top. The pivot is the same top left corner for
// every layout, so it can be checked without a column in the cases.
Element Layout(float left, float top, float right, float bottom, Vector2 min, Vector2 max) {
  Element e;
  e.useCurrentSetup = true;
  e.Left = left;
  e.Top = top;
  e.Right = right;
  e.Bottom = bottom;
  e.Min = min;
  e.Max = max;
  e.Pivot = {0, 1};
  return e;
}

// Runs the whole setup once per screen shape. The three layouts use different tens, so a wrong
// choice shows in the numbers: on 1024 x 768 the tab layout 10, 11, 12, 13 must give an offsetMin
// of (10, 13) and an offsetMax of (-12, -11). Right and top turn negative because they are
// measured inwards from the upper right anchor.
TEST_F(ScreenHelpersTest, TheElementTakesTheLayoutOfTheCurrentShapeAndAnUnusedLayoutKeepsTheScene) {
  struct Case {
    Vector2 screen;
    Vector2 anchorMin;
    float left;
  };
  for (const Case& c : std::vector<Case>{
           {{1024, 768}, {0.1f, 0.1f}, 10}, {{1920, 1080}, {0.2f, 0.2f}, 20}, {{2520, 1080}, {0.3f, 0.3f}, 30}}) {
    // The shape is set before the canvas and the reseter exist, since the layout is chosen from
    // the current screen when Awake runs.
    ui->SetScreenSize(c.screen);
    Canvas* canvas = MakeCanvas();
    RectTransform* element = MakeRect("Panel", canvas->transform(), {100, 50}, {7, 8});
    RectTransform* untouched = MakeRect("Logo", canvas->transform(), {40, 40}, {3, 4});
    UIElement panel;
    panel.UI = "Panel";
    *static_cast<Element*>(&panel.tab) = Layout(10, 11, 12, 13, {0.1f, 0.1f}, {0.9f, 0.9f});
    *static_cast<Element*>(&panel.wide) = Layout(20, 21, 22, 23, {0.2f, 0.2f}, {0.8f, 0.8f});
    *static_cast<Element*>(&panel.ultraWide) = Layout(30, 31, 32, 33, {0.3f, 0.3f}, {0.7f, 0.7f});
    UIElement logo;
    logo.UI = "Logo";  // every layout left off: the scene's placement stays
    auto* reseter = canvas->gameObject()->AddComponent<UIElementsReseter>();
    reseter->elements = {panel, logo};
    // Called by hand because the elements were filled in after AddComponent; the layouts can be
    // applied only now that the list holds them.
    reseter->Awake();
    EXPECT_EQ(element->anchorMin(), c.anchorMin);
    EXPECT_EQ(element->pivot(), (Vector2{0, 1}));
    EXPECT_NEAR(element->offsetMin().x, c.left, 1e-4f);
    EXPECT_NEAR(element->offsetMin().y, c.left + 3, 1e-4f);     // Bottom
    EXPECT_NEAR(element->offsetMax().x, -(c.left + 2), 1e-4f);  // -Right
    EXPECT_NEAR(element->offsetMax().y, -(c.left + 1), 1e-4f);  // -Top
    EXPECT_EQ(untouched->anchoredPosition(), (Vector2{3, 4}));
    EXPECT_EQ(untouched->sizeDelta(), (Vector2{40, 40}));
    // Capturing gives back what was applied.
    reseter->GetElementUltrawide();
    const Element& captured = reseter->elements[0].ultraWide;
    const Element& applied = UIElementsReseter::GetSpriteForCurrent(reseter->elements[0]);
    EXPECT_NEAR(captured.Left, c.left, 1e-4f);
    EXPECT_NEAR(captured.Top, c.left + 1, 1e-4f);
    EXPECT_EQ(captured.Min, applied.Min);
    // Clears the scene for the next shape, which makes objects with the same names, Panel and
    // Logo; the elements refer to their rects by those names.
    Object::DestroyImmediate(canvas->gameObject());
  }
}

// Checks two separate effects of Start on each shape: the picture path is taken from the entry's
// sprites, and menu buttons are moved sideways only on tablets. The button stands at x 50 and the
// offset is 40, so a tablet gives 90 and the other two shapes keep 50.
TEST_F(ScreenHelpersTest, TheScalerSwapsPicturesByShapeAndMovesMenuButtonsOnTabletsOnly) {
  for (Vector2 screen : {Vector2{1024, 768}, Vector2{1920, 1080}, Vector2{2520, 1080}}) {
    ui->SetScreenSize(screen);
    Canvas* canvas = MakeCanvas();
    RectTransform* image = MakeRect("Back", canvas->transform(), {10, 10});
    image->gameObject()->AddComponent<UiImage>();
    RectTransform* button = MakeRect("Settings", canvas->transform(), {10, 10}, {50, 0});
    auto* scaler = canvas->gameObject()->AddComponent<UIScaler>();
    UI entry;
    entry.useScaling = true;
    entry.image = "Back";
    entry.sprites.tab = "sprites/tab.png";
    entry.sprites.wide = "sprites/wide.png";
    entry.sprites.ultraWide = "sprites/ultra.png";
    scaler->userInterfaces = {entry};
    scaler->menuButtons = {button};
    scaler->menuButtonsIPadXOffset = 40;
    // Start comes after the entries, buttons and offset are set, because it is what reads them.
    scaler->Start();
    // The expected shape is worked out from the size in the loop, so the test still notices if the
    // scaler picks its pictures for another screen.
    const AspectClass shape = ScreenAspect::ClassOf(screen);
    EXPECT_EQ(image->gameObject()->GetComponent<UiImage>()->spritePath(),
              shape == AspectClass::Tablet ? "sprites/tab.png"
              : shape == AspectClass::Wide ? "sprites/wide.png"
                                           : "sprites/ultra.png");
    EXPECT_FLOAT_EQ(button->anchoredPosition().x, shape == AspectClass::Tablet ? 90.0f : 50.0f);
    Object::DestroyImmediate(canvas->gameObject());
  }
}

// The slide moves at a fixed speed, not for a fixed time, so it can be turned round at any point.
// The rect begins at its outer place, x -500, and heads for 0.
TEST_F(ScreenHelpersTest, ASlideStartedDuringTheOtherGoesOnFromWhereTheRectsStandAndArrivesExactly) {
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect("A", canvas->transform(), {10, 10}, {-500, 0});
  auto* slide = canvas->gameObject()->AddComponent<MenuAnimations::SlideAnimation>();
  slide->speed = 600;
  // The rect comes first, then the place MoveInSide heads for, then the one MoveOutSide returns
  // to.
  slide->animatedObjects = {{a, {0, 0}, {-500, 0}}};
  slide->MoveInSide();
  Frames(30);  // half a second: 300 units of the 500
  // 600 units a second is 10 units a frame, so the tolerance of 11 allows the slide to be one
  // frame early or late.
  EXPECT_NEAR(a->anchoredPosition().x, -200, 11);
  const float turned = a->anchoredPosition().x;
  slide->MoveOutSide();
  // One frame outwards takes x from about -200 to about -210. A slide that began again at the
  // inner end would stand near -10 and fail the comparison.
  Frames(1);
  EXPECT_LT(a->anchoredPosition().x, turned);  // back out from where it stood
  // Two seconds would cover 1200 units where about 300 are left, so the last step has to be cut to
  // land on -500 without overshooting.
  Frames(120);
  EXPECT_EQ(a->anchoredPosition().x, -500);  // exactly
  EXPECT_FALSE(slide->IsSliding());
}

TEST_F(ScreenHelpersTest, FlipBooksRunForwardAndInReverseWithThePauseBeforeEachNewLoop) {
  struct Case {
    bool reverse;
    float loopPause;
    std::vector<int> frames;  // the frame shown at each tenth of a second
  };
  const std::vector<Case> cases = {
      {false, 0, {0, 1, 2, 0, 1, 2, 0}},
      {true, 0, {2, 1, 0, 2, 1, 0, 2}},
      {false, 0.2f, {0, 1, 2, 2, 2, 0, 1}},  // 0.2 s on the last frame's wrap before 0 shows
  };
  for (const Case& c : cases) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Img", canvas->transform(), {10, 10});
    auto* book = rt->gameObject()->AddComponent<AnimationText>();
    // Kept off while its fields are filled and switched on afterwards, so that it starts from the
    // finished setup: a reversed book must show frame 2 at its very first sample.
    book->setEnabled(false);
    book->img = rt->gameObject()->AddComponent<UiImage>();
    book->sprites = {"a.png", "b.png", "c.png"};
    book->await = 0.1f;
    book->newLoopAwait = c.loopPause;
    book->reverse = c.reverse;
    book->setEnabled(true);
    std::vector<int> seen;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      // Read before the time is advanced, so the first entry is the frame at time zero. Five
      // frames of 0.02 s then make one wait of 0.1 s.
      seen.push_back(book->frame());
      Frames(5, 0.02f);
    }
    EXPECT_EQ(seen, c.frames) << "reverse " << c.reverse << " pause " << c.loopPause;
    // The loop has run a tenth of a second past the last sample, so the picture is compared with
    // the frame the book reports now and not with the last one in seen.
    EXPECT_EQ(book->img->spritePath(), book->sprites[static_cast<size_t>(book->frame())]);
    Object::DestroyImmediate(canvas->gameObject());
  }
}

// Three seconds before the restart and three after make six, more than the life of five. The
// object can still be active only if enabling the component set its count back to zero.
TEST_F(ScreenHelpersTest, LifeTimeSwitchesTheObjectOffAndCountsAgainFromZeroWhenReEnabled) {
  GameObject* go = GameObject::Create("Spark");
  auto* life = go->AddComponent<LifeTime>();
  life->lifeTime = 5;
  Frames(180, 1.0f / 60);  // 3 s
  life->setEnabled(false);
  life->setEnabled(true);
  Frames(180, 1.0f / 60);  // 3 s after the restart, 6 s in all
  EXPECT_TRUE(go->activeSelf());
  // Another 2.1 s brings the count since the restart to 5.1 s; the spare tenth keeps rounding in
  // the frame lengths from deciding the result.
  Frames(126, 1.0f / 60);
  EXPECT_FALSE(go->activeSelf());
}

// Three sprites of 2 units make a row 6 wide, and a sprite leaving one end comes back 6 units
// away. At position 2.5 the third would stand at 6.5 and shows at 0.5; position 13 looks the same
// as 1. At position -3, an offset of 0.5 puts every sprite half the row, 3 units, further left.
TEST_F(ScreenHelpersTest, TheEndlessRowWrapsItsSpritesAroundThePosition) {
  std::vector<uint8_t> pixels(200 * 10 * 4, 255);
  auto sprite = Sprite::FromImage(Image::FromRgba(200, 10, pixels), 100);  // 2 units wide
  ASSERT_TRUE(sprite);
  GameObject* row = GameObject::Create("Row");
  auto* cycle = row->AddComponent<SpriteCycle>();
  std::vector<SpriteRenderer*> parts;
  for (int i = 0; i < 3; ++i) {
    GameObject* part = GameObject::Create("Part", row->transform());
    auto* r = part->AddComponent<SpriteRenderer>();
    r->setSprite(sprite);
    parts.push_back(r);
    cycle->spriteRenderers.emplace_back(r);
  }
  struct Case {
    float position, offset;
    std::vector<float> xs;
  };
  for (const Case& c : std::vector<Case>{{0, 0, {0, 2, 4}},
                                         {1, 0, {1, 3, 5}},
                                         {2.5f, 0, {2.5f, 4.5f, 0.5f}},
                                         {-3, 0, {3, -1, 1}},
                                         {-3, 0.5f, {0, -4, -2}},
                                         {13, 0, {1, 3, 5}}}) {
    cycle->offset = c.offset;
    cycle->setPosition(c.position);
    EXPECT_FLOAT_EQ(cycle->totalWidth, 6);
    for (size_t i = 0; i < parts.size(); ++i)
      EXPECT_NEAR(parts[i]->transform()->localPosition().x, c.xs[i], 1e-4f)
          << "position " << c.position << " part " << i;
  }
  row->transform()->setLocalScale({2, 2});  // the position is in the row's own units
  cycle->offset = 0;
  // Reads back as 1, the given 2 divided by the row's scale of 2.
  cycle->setPosition(2);
  EXPECT_FLOAT_EQ(cycle->position(), 1);
}

// The row is laid out once and kept while it moves; a sprite given another picture, left without
// one or taken away is laid out anew at the next move.
TEST_F(ScreenHelpersTest, TheEndlessRowLaysItselfOutAgainWhenASpriteChanges) {
  auto image = [](int width) {
    std::vector<uint8_t> pixels(width * 10 * 4, 255);
    return Sprite::FromImage(Image::FromRgba(width, 10, pixels), 100);
  };
  auto narrow = image(200), wide = image(300);  // 2 and 3 units wide
  GameObject* row = GameObject::Create("Row");
  auto* cycle = row->AddComponent<SpriteCycle>();
  std::vector<SpriteRenderer*> parts;
  for (int i = 0; i < 3; ++i) {
    auto* r = GameObject::Create("Part", row->transform())->AddComponent<SpriteRenderer>();
    r->setSprite(narrow);
    parts.push_back(r);
    cycle->spriteRenderers.emplace_back(r);
  }
  // Lays the row out for the first time, so each step below starts from an existing layout.
  cycle->setPosition(0);
  // The steps build on one another and can't be reordered: the wider picture from the second is
  // still there in the third and fourth. The widths follow as 2+2+2, 2+3+2, 3+2 and 3.
  struct Step {
    const char* what;
    std::function<void()> make;
    float width;
    // The entry of a part without a picture only holds its place and isn't compared. In the third
    // step the middle part moves up to 1 and the last follows at 1+3=4.
    std::vector<float> xs;  // of the parts still there, at position 1
  };
  const Step steps[] = {
      {"moved only", [] {}, 6, {1, 3, 5}},
      {"the middle one given a wider picture", [&] { parts[1]->setSprite(wide); }, 7, {1, 3, 6}},
      {"the first one left without a picture", [&] { parts[0]->setSprite(nullptr); }, 5, {0, 1, 4}},
      {"the last one taken away",
       [&] {
         // The cycle's own list isn't edited here, so it still has an entry for the destroyed
         // renderer and must leave it out itself.
         Object::DestroyImmediate(parts[2]->gameObject());
         // Drops the test's pointer as well, which would otherwise be read after its object is
         // gone.
         parts.pop_back();
       },
       3,
       {0, 1}},
  };
  for (const Step& step : steps) {
    step.make();
    // From the second step on the position is already 1, so the new layout must come even when the
    // move goes nowhere.
    cycle->setPosition(1);
    EXPECT_FLOAT_EQ(cycle->totalWidth, step.width) << step.what;
    for (size_t i = 0; i < step.xs.size(); ++i) {
      if (!parts[i]->sprite()) continue;  // not in the row
      EXPECT_NEAR(parts[i]->transform()->localPosition().x, step.xs[i], 1e-4f) << step.what << ", part " << i;
    }
  }
}

}  // namespace
}  // namespace engine::testing
