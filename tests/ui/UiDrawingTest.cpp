// Off-screen screenshots of canvases: a clipped scroll view, a text, filled images, canvas groups,
// canvas scaling and sorting, probed pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFigure.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/render/PixelProbe.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGray{0.25f, 0.25f, 0.25f, 1};

// A 320 x 240 off-screen frame with nothing but the interface on black.
class UiDrawingTest : public ::testing::Test {
 protected:
  UiDrawingTest() {
    ui = engine.AddModule<UiModule>();
    RenderSettings settings;
    settings.width = 320;
    settings.height = 240;
    render = engine.AddModule<RenderModule>(settings);
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    RectTransform* rt = RectTransform::Create(name);
    auto* c = rt->gameObject()->AddComponent<Canvas>();
    c->setSortingOrder(order);
    return c;
  }
  static UiImage* MakeImage(const std::string& name, Transform* parent, Vector2 size, Vector2 pos, Color color,
                            Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                            Vector2 pivot = {0.5f, 0.5f}) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    auto* image = rt->gameObject()->AddComponent<UiImage>();
    image->setColor(color);
    return image;
  }

  void Draw() { engine.Frame(1.0f / 60.0f); }
  Renderer& R() { return *render->renderer(); }
  /// Probes in interface coordinates (origin bottom-left, y up).
  ::testing::AssertionResult At(float x, float y, Color c, int tolerance = 3) {
    return PixelIs(R(), static_cast<int>(x), 240 - 1 - static_cast<int>(y), c, tolerance);
  }
  /// The bounds of the lit pixels inside a region of the frame (interface coordinates).
  Rect InkBounds(Rect region) {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = static_cast<int>(region.yMin()); y < static_cast<int>(region.yMax()); ++y) {
      for (int x = static_cast<int>(region.xMin()); x < static_cast<int>(region.xMax()); ++x) {
        Renderer::Pixel p = R().ReadPixel(x, 240 - 1 - y);
        if (p.r + p.g + p.b < 3 * 128) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }

  Engine engine;
  UiModule* ui = nullptr;
  RenderModule* render = nullptr;
};

TEST_F(UiDrawingTest, ScrollViewClipsItsContentToTheViewport) {
  Canvas* canvas = MakeCanvas();
  // A 120 x 100 viewport in the middle: from (100, 70) to (220, 170).
  UiImage* view = MakeImage("Viewport", canvas->transform(), {120, 100}, {}, kGray);
  view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = RectTransform::Create("Content", view->transform());
  content->setAnchors({0, 1}, {1, 1});
  content->setPivot({0.5f, 1});
  content->setSizeDelta({0, 180});
  auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  list->childControlWidth = true;
  list->childForceExpandHeight = false;
  list->padding = {10, 10, 0, 0};
  // Rows of 60: red from the top down to 110, green from 110 down to 50 (its lower 40 hidden),
  // blue from 50 down to -10 (all hidden).
  MakeImage("Red", content, {0, 60}, {}, kRed);
  MakeImage("Green", content, {0, 60}, {}, kGreen);
  MakeImage("Blue", content, {0, 60}, {}, kBlue);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->setContent(content);
  scroll->horizontal = false;
  Draw();

  EXPECT_TRUE(At(160, 140, kRed));
  EXPECT_TRUE(At(160, 90, kGreen));
  EXPECT_TRUE(At(105, 140, kGray)) << "the list's padding shows the viewport";
  EXPECT_TRUE(At(160, 60, Color::black())) << "the green row's lower part is clipped";
  EXPECT_TRUE(At(160, 20, Color::black())) << "the blue row is clipped";
  EXPECT_TRUE(At(160, 172, Color::black())) << "nothing above the viewport";

  scroll->setVerticalNormalizedPosition(0.0f);  // scrolled to the end: 80 up
  Draw();
  EXPECT_TRUE(At(160, 150, kGreen));
  EXPECT_TRUE(At(160, 100, kBlue));
  EXPECT_TRUE(At(160, 180, Color::black())) << "the red row has left through the top";
}

TEST_F(UiDrawingTest, TextDrawsInsideItsRectangleAtItsAlignment) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = RectTransform::Create("Label", canvas->transform());
  rt->setSizeDelta({200, 100});  // from (60, 70) to (260, 170)
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->setText("HIT");
  text->setFontSize(24);
  text->setColor(Color::white());
  text->setAlignment(Alignment::UpperLeft);
  Draw();
  const Rect whole{0, 0, 320, 240};
  Rect ink = InkBounds(whole);
  ASSERT_GT(ink.width, 20.0f) << "some text was drawn";
  EXPECT_GE(ink.xMin(), 60.0f);
  EXPECT_LT(ink.xMin(), 70.0f);
  EXPECT_LE(ink.yMax(), 170.0f);
  EXPECT_GT(ink.yMax(), 150.0f);

  text->setAlignment(Alignment::LowerRight);
  text->setColor(Color(1, 1, 0, 1));
  Draw();
  const Rect moved = InkBounds(whole);
  EXPECT_NEAR(moved.width, ink.width, 2.0f);
  EXPECT_LE(moved.xMax(), 260.0f);
  EXPECT_GT(moved.xMax(), 250.0f);
  EXPECT_GE(moved.yMin(), 70.0f);
  EXPECT_LT(moved.yMin(), 85.0f);
  // The colour is the text's.
  Renderer::Pixel p{};
  for (int y = static_cast<int>(moved.yMin()); y < static_cast<int>(moved.yMax()) && p.r < 200; ++y)
    for (int x = static_cast<int>(moved.xMin()); x < static_cast<int>(moved.xMax()) && p.r < 200; ++x)
      p = R().ReadPixel(x, 240 - 1 - y);
  EXPECT_GT(p.g, 200);
  EXPECT_LT(p.b, 60);
}

TEST_F(UiDrawingTest, TextMeasuresItsPreferredSize) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = RectTransform::Create("Label", canvas->transform());
  rt->setSizeDelta({60, 100});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->setText("alpha beta gamma");
  text->setFontSize(16);
  Draw();
  const float oneLine = text->PreferredSize(0);
  EXPECT_GT(oneLine, 60.0f);
  // Wrapped at 60 units the text needs several lines.
  EXPECT_GT(text->PreferredSize(1), 2.5f * 16.0f);
}

TEST_F(UiDrawingTest, FilledImagesShowTheirPart) {
  Canvas* canvas = MakeCanvas();
  // Both 100 x 100: one at (20, 70), one at (180, 70).
  UiImage* bar = MakeImage("Bar", canvas->transform(), {100, 100}, {20, 70}, kRed, {0, 0}, {0, 0}, {0, 0});
  bar->setType(UiImage::Type::Filled);
  bar->setFillMethod(UiImage::FillMethod::Horizontal);
  bar->setFillAmount(0.3f);
  UiImage* pie = MakeImage("Pie", canvas->transform(), {100, 100}, {180, 70}, kGreen, {0, 0}, {0, 0}, {0, 0});
  pie->setType(UiImage::Type::Filled);
  pie->setFillMethod(UiImage::FillMethod::Radial360);
  pie->setFillOrigin(0);  // from the bottom, clockwise: the lower-left quarter first
  pie->setFillAmount(0.25f);
  Draw();
  EXPECT_TRUE(At(30, 120, kRed));
  EXPECT_TRUE(At(60, 120, Color::black()));
  EXPECT_TRUE(At(200, 90, kGreen));
  EXPECT_TRUE(At(260, 90, Color::black()));
  EXPECT_TRUE(At(200, 150, Color::black()));

  bar->setFillOrigin(UiImage::Right);
  pie->setFillAmount(0.75f);
  Draw();
  EXPECT_TRUE(At(30, 120, Color::black()));
  EXPECT_TRUE(At(110, 120, kRed));
  EXPECT_TRUE(At(200, 150, kGreen));
  EXPECT_TRUE(At(260, 150, kGreen));
  EXPECT_TRUE(At(260, 90, Color::black()));
}

TEST_F(UiDrawingTest, RadialFillsShowTheSpriteUnderThePie) {
  const Color kWhite = Color::white(), kNone = Color::black();
  struct Case {
    const char* name;
    UiImage::FillMethod method;
    int origin;
    float amount;
    Color quarters[4];  // seen at the centres of the upper-left, upper-right, lower-left, lower-right quarters
  };
  using M = UiImage::FillMethod;
  const Case cases[] = {
      {"360 from the bottom, a quarter", M::Radial360, 0, 0.25f, {kNone, kNone, kBlue, kNone}},
      {"360 from the bottom, three quarters", M::Radial360, 0, 0.75f, {kRed, kGreen, kBlue, kNone}},
      {"360 from the top, a quarter", M::Radial360, 2, 0.25f, {kNone, kGreen, kNone, kNone}},
      {"180 from the bottom, half", M::Radial180, 0, 0.5f, {kRed, kNone, kBlue, kNone}},
      {"90 from the bottom-left corner", M::Radial90, 0, 0.75f, {kRed, kGreen, kBlue, kNone}},
      {"90 from the top-right corner", M::Radial90, 2, 0.75f, {kNone, kGreen, kBlue, kWhite}},
  };
  Canvas* canvas = MakeCanvas();
  // 100 x 100 at (180, 70); the sprite's quarters: red, green on top, blue, white below.
  UiImage* pie = MakeImage("Pie", canvas->transform(), {100, 100}, {180, 70}, kWhite, {0, 0}, {0, 0}, {0, 0});
  pie->setSprite(Sprite::FromImage(Quarters()));
  pie->setType(UiImage::Type::Filled);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pie->setFillMethod(c.method);
    pie->setFillOrigin(c.origin);
    pie->setFillAmount(c.amount);
    Draw();
    EXPECT_TRUE(At(205, 145, c.quarters[0]));
    EXPECT_TRUE(At(255, 145, c.quarters[1]));
    EXPECT_TRUE(At(205, 95, c.quarters[2]));
    EXPECT_TRUE(At(255, 95, c.quarters[3]));
  }
}

// 16 x 16 pixels: a red border 4 pixels wide round a green middle.
std::shared_ptr<Image> FramedSquare() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool middle = x >= 4 && x < 12 && y >= 4 && y < 12;
      px.insert(px.end(), {static_cast<uint8_t>(middle ? 0 : 255), static_cast<uint8_t>(middle ? 255 : 0), 0, 255});
    }
  }
  return Image::FromRgba(16, 16, px);
}

TEST_F(UiDrawingTest, ASlicedImageKeepsItsBorderAtItsSizeAndStretchesTheMiddle) {
  struct Case {
    const char* name;
    float uiPixelsPerUnit;
    float borderUnits;  // the border on screen
  };
  const Case cases[] = {
      {"a pixel to a unit", 1.0f, 4.0f}, {"two pixels to a unit", 2.0f, 2.0f}, {"half a pixel to a unit", 0.5f, 8.0f}};
  Canvas* canvas = MakeCanvas();
  // 200 x 100 at (60, 70).
  UiImage* image =
      MakeImage("Sliced", canvas->transform(), {200, 100}, {60, 70}, Color::white(), {0, 0}, {0, 0}, {0, 0});
  auto sprite = Sprite::FromImage(FramedSquare());
  sprite->setBorder({4, 4, 4, 4});
  image->setSprite(sprite);
  image->setType(UiImage::Type::Sliced);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sprite->setUiPixelsPerUnit(c.uiPixelsPerUnit);
    Draw();
    const float b = c.borderUnits;
    EXPECT_TRUE(At(60 + b / 2, 120, kRed));           // the left edge, stretched up
    EXPECT_TRUE(At(160, 70 + b / 2, kRed));           // the bottom edge, stretched along
    EXPECT_TRUE(At(260 - b / 2, 170 - b / 2, kRed));  // a corner
    EXPECT_TRUE(At(60 + b + 3, 120, kGreen));         // just inside the border: the middle
    EXPECT_TRUE(At(160, 120, kGreen));
  }
  // A rectangle narrower than its two borders shows the borders shrunk to meet, and no middle.
  sprite->setUiPixelsPerUnit(0.02f);  // 200 units a border: each shrinks to half the rectangle
  Draw();
  EXPECT_TRUE(At(150, 110, kRed));
  EXPECT_TRUE(At(170, 130, kRed));
}

TEST_F(UiDrawingTest, AButtonShowsItsPressedSpriteWhileHeldAndItsOwnAfter) {
  Canvas* canvas = MakeCanvas();
  UiImage* image =
      MakeImage("Button", canvas->transform(), {100, 100}, {110, 70}, Color::white(), {0, 0}, {0, 0}, {0, 0});
  image->setSpritePath("own");
  auto* button = image->gameObject()->AddComponent<Button>();
  button->setPressedSprite("pressed");
  button->setTargetGraphic(image);
  PointerEventData press;
  button->OnPointerDown(press);
  EXPECT_EQ(image->spritePath(), "pressed");
  button->OnPointerUp(press);
  EXPECT_EQ(image->spritePath(), "own");
  // Switched off while held, it lets go of the pressed sprite too.
  button->OnPointerDown(press);
  image->gameObject()->SetActive(false);
  EXPECT_EQ(image->spritePath(), "own");
}

TEST_F(UiDrawingTest, CanvasGroupAlphaAndTintMultiplyTheColour) {
  Canvas* canvas = MakeCanvas();
  UiImage* a = MakeImage("Faded", canvas->transform(), {60, 60}, {-80, 0}, Color::white());
  a->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  UiImage* b = MakeImage("Tinted", canvas->transform(), {60, 60}, {80, 0}, Color::white());
  b->setTint(Color(0.5f, 1, 1, 1));
  Draw();
  EXPECT_TRUE(At(80, 120, Color(0.5f, 0.5f, 0.5f, 1), 4));
  EXPECT_TRUE(At(240, 120, Color(0.5f, 1, 1, 1), 4));
}

TEST_F(UiDrawingTest, ScaledCanvasAndSortingOrder) {
  Canvas* back = MakeCanvas("Back", 1);
  auto* scaler = back->gameObject()->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {640, 480};
  // 200 x 200 reference units at the centre: 100 x 100 pixels from (110, 70).
  MakeImage("Big", back->transform(), {200, 200}, {}, kBlue);
  Canvas* front = MakeCanvas("Front", 2);
  MakeImage("Corner", front->transform(), {40, 40}, {}, kRed, {0, 0}, {0, 0}, {0, 0});
  // A canvas made later but sorted behind both.
  Canvas* under = MakeCanvas("Under", 0);
  MakeImage("Cover", under->transform(), {0, 0}, {}, kGreen, {0, 0}, {1, 1});
  Draw();
  EXPECT_TRUE(At(115, 75, kBlue));
  EXPECT_TRUE(At(205, 165, kBlue));
  EXPECT_TRUE(At(105, 75, kGreen));
  EXPECT_TRUE(At(10, 10, kRed));
  EXPECT_TRUE(At(45, 10, kGreen));
  // Drawn over the world: screen items come last in the frame's list.
  ASSERT_FALSE(render->drawList().items().empty());
  EXPECT_EQ(render->drawList().items().back().key.space, DrawSpace::Screen);
}

TEST(UiUndrawnFrameTest, CanvasesAreLaidOutOnFramesThatAreNotDrawn) {
  // The render module before the interface, as in the game, and the other way round.
  for (bool renderFirst : {true, false}) {
    SCOPED_TRACE(renderFirst ? "render module first" : "interface module first");
    Engine engine;
    RenderSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.drawOnlyWhenAsked = true;
    RenderModule* render = nullptr;
    if (renderFirst) render = engine.AddModule<RenderModule>(settings);
    engine.AddModule<UiModule>();
    if (!renderFirst) render = engine.AddModule<RenderModule>(settings);
    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    RectTransform* panel = RectTransform::Create("Panel", canvas);
    panel->setAnchors({0, 0}, {0, 0});
    panel->setPivot({0, 0});
    panel->setSizeDelta({200, 100});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* item = RectTransform::Create("Item", panel);
    item->setSizeDelta({50, 20});

    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(render->framesDrawn(), 0);
    EXPECT_NEAR(item->worldRect().x, 0.0f, 0.01f);
    EXPECT_NEAR(item->worldRect().y, 80.0f, 0.01f);
    group->padding.left = 30;
    engine.Frame(1.0f / 60.0f);
    EXPECT_NEAR(item->worldRect().x, 30.0f, 0.01f);
    EXPECT_EQ(render->framesDrawn(), 0);
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A template of a tall red body (order 1) with a green head on top (order 2), a hidden blue part and
// a part that only exists when the template runs (none of it may run).
void BuildFigure(GameObject& root) {
  root.AddComponent<SpriteRenderer>(SpriteShape::Rectangle, Vector2{1, 2}, kRed)->setSortingOrder(1);
  GameObject* head = GameObject::Create("Head", root.transform());
  head->transform()->setLocalPosition({0, 1.5f});
  head->AddComponent<SpriteRenderer>(SpriteShape::Circle, Vector2{1, 1}, kGreen)->setSortingOrder(2);
  GameObject* hidden = GameObject::Create("Hidden", root.transform());
  hidden->SetActive(false);
  hidden->AddComponent<SpriteRenderer>(SpriteShape::Rectangle, Vector2{5, 5}, kBlue);
}

TEST_F(UiDrawingTest, AFigureDrawsItsTemplatesShapesFittedIntoItsRectangleWithoutRunningTheTemplate) {
  Prefabs::RegisterBuilder("FigureTest", BuildFigure);
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = RectTransform::Create("Figure", canvas->transform());
  rt->setSizeDelta({100, 200});  // centred: x 110..210, y 20..220
  auto* figure = rt->gameObject()->AddComponent<UiFigure>();
  figure->padding = 0;
  figure->SetFigure("FigureTest");
  ASSERT_EQ(figure->shapes().size(), 2u);  // the hidden part is left out
  EXPECT_EQ(figure->shapes()[0].color, kRed);
  EXPECT_EQ(figure->shapes()[1].color, kGreen);
  const Rect box = figure->bounds();  // body -1..1, head up to 2
  EXPECT_NEAR(box.x, -0.5f, 1e-4f);
  EXPECT_NEAR(box.y, -1, 1e-4f);
  EXPECT_NEAR(box.width, 1, 1e-4f);
  EXPECT_NEAR(box.height, 3, 1e-4f);
  Draw();
  EXPECT_EQ(GameObject::Find("FigureTest"), nullptr);  // the read template is gone
  // 3 units tall in 200 pixels: the body fills the lower two thirds, the head the upper third.
  EXPECT_TRUE(At(160, 60, kRed));
  EXPECT_TRUE(At(160, 190, kGreen));
  // The body is 1 unit = 200 / 3 pixels wide around x 160; the head reaches the top at y 220.
  EXPECT_TRUE(At(130, 60, kRed));
  EXPECT_TRUE(At(122, 60, {0, 0, 0, 1}));
  EXPECT_TRUE(At(190, 60, kRed));
  EXPECT_TRUE(At(198, 60, {0, 0, 0, 1}));
  EXPECT_TRUE(At(160, 216, kGreen));
  EXPECT_TRUE(At(160, 224, {0, 0, 0, 1}));
  // A dark colour draws a silhouette.
  figure->setColor({0.1f, 0.1f, 0.1f, 1});
  Draw();
  EXPECT_TRUE(At(160, 60, {0.1f, 0, 0, 1}, 4));
  Prefabs::UnregisterBuilder("FigureTest");
}

}  // namespace
}  // namespace engine::testing
