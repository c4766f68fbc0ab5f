// The render module: world drawables go through the cameras in sorting order, screen drawables
// on top, and the frame can be saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderModule.h"
#include "tests/render/PixelProbe.h"

namespace engine {
namespace {

using testing::PixelIs;

/// Fills a square of `size` around its object's position.
class TestSquare : public Drawable {
 public:
  // World space unless told otherwise; the same square then serves as a screen item with its size
  // in pixels.
  TestSquare(Color c, float size, DrawSpace space = DrawSpace::World) : color(c), size(size), space(space) {}
  DrawSpace drawSpace() const override { return space; }
  void Draw(Renderer& r) override {
    Vector2 p = transform()->position();
    // The position is the middle, so the rectangle starts half a size before it on both axes.
    r.FillRect(Rect(p.x - size / 2, p.y - size / 2, size, size), color);
  }
  Color color;
  float size;
  DrawSpace space;
};

// Holds an engine with a 320 x 240 render module and a main camera at the origin. The engine is
// declared first, so it exists before the constructor's body adds the module and creates objects;
// module and camera are plain pointers to what was made there.
class RenderModuleTest : public ::testing::Test {
 protected:
  RenderModuleTest() {
    RenderSettings settings;
    settings.width = 320;
    settings.height = 240;
    module = engine.AddModule<RenderModule>(settings);
    auto* camObject = GameObject::Create("Main Camera");
    camObject->setTag("MainCamera");
    camera = camObject->AddComponent<Camera>();
    camera->setOrthographicSize(6);  // 240 px / 12 units = 20 px per unit
    camera->setBackgroundColor(Color::black());
  }
  // Makes an object for each square, so that a test can move, disable or destroy one without
  // touching the others. Creation order counts when layer and order are equal.
  TestSquare* Square(Vector2 at, Color c, float size, const std::string& layer, int order) {
    auto* go = GameObject::Create("Square");
    go->transform()->setPosition(at);
    auto* s = go->AddComponent<TestSquare>(c, size);
    s->setSortingLayerName(layer);
    s->setSortingOrder(order);
    return s;
  }
  Renderer& R() { return *module->renderer(); }
  Engine engine;
  RenderModule* module = nullptr;
  Camera* camera = nullptr;
};

TEST_F(RenderModuleTest, WorldPointsLandWhereTheCameraSaysAndYPointsUp) {
  Square({0, 0}, Color::red(), 1, "Default", 0);
  Square({4, 3}, Color::green(), 1, "Default", 0);
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::red()));
  // (4, 3) is 80 px right and 60 px up of the centre.
  EXPECT_TRUE(PixelIs(R(), 240, 60, Color::green()));
  // The same point as the pixel above, but counted from the bottom: 240 - 60 = 180. Pixel reads
  // count rows from the top, so the two must not be mixed.
  Vector2 s = camera->WorldToScreenPoint({4, 3});
  EXPECT_NEAR(s.x, 240, 1e-3);
  EXPECT_NEAR(s.y, 180, 1e-3);  // screen points count from the bottom
  Vector2 w = camera->ScreenToWorldPoint({240, 180});
  EXPECT_NEAR(w.x, 4, 1e-4);
  EXPECT_NEAR(w.y, 3, 1e-4);
  EXPECT_NEAR(camera->aspect(), 320.0f / 240.0f, 1e-5);
}

TEST_F(RenderModuleTest, SortingLayersThenOrdersDecideWhatIsInFront) {
  // Layers are named from back to front, and a layer's place in this list decides before a
  // drawable's order does.
  module->SetSortingLayers({"Background", "Default", "Front"});
  struct Case {
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool aInFront;
  };
  // The first two rows differ in order alone. In the last two the layer wins against the order:
  // 100 in Background is still behind 0 in Default, and -100 in Front is still before 50.
  const Case cases[] = {
      {"Default", 5, "Default", 1, true},
      {"Default", 1, "Default", 5, false},
      {"Background", 100, "Default", 0, false},
      {"Front", -100, "Default", 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layerA) + " " + std::to_string(c.orderA));
    auto* a = Square({0, 0}, Color::red(), 2, c.layerA, c.orderA);
    auto* b = Square({0, 0}, Color::blue(), 2, c.layerB, c.orderB);
    engine.Frame(0.02f);
    EXPECT_TRUE(PixelIs(R(), 160, 120, c.aInFront ? Color::red() : Color::blue()));
    // Both squares go before the next case, or they would cover or hide behind its pair at the
    // same spot.
    Object::DestroyImmediate(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(RenderModuleTest, EqualKeysKeepCreationOrderAndDepthPutsFartherBehind) {
  Square({0, 0}, Color::red(), 2, "Default", 0);
  // Same layer, order and depth as the red one, so being created later is what puts it on top.
  auto* later = Square({0, 0}, Color::blue(), 2, "Default", 0);
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::blue()));
  later->transform()->setLocalZ(1);  // farther away: behind the red one
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::red()));
}

TEST_F(RenderModuleTest, ScreenItemsAreDrawnOverTheWorldInPixels) {
  module->SetSortingLayers({"Background", "Default", "Front"});
  // In the foremost layer with a high order, to show that no sorting among world drawables lifts
  // one above a screen item.
  Square({0, 0}, Color::red(), 4, "Front", 1000);
  auto* ui = GameObject::Create("Overlay");
  ui->transform()->setPosition({160, 120});  // pixels
  ui->AddComponent<TestSquare>(Color::green(), 10, DrawSpace::Screen);
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::green()));
  // The overlay is 10 pixels wide and ends at x = 165, while the red square spans 4 units, from
  // 120 to 200, so red shows here.
  EXPECT_TRUE(PixelIs(R(), 170, 120, Color::red()));
}

TEST_F(RenderModuleTest, DisabledAndInactiveDrawablesAndCulledLayersAreNotDrawn) {
  auto* s = Square({0, 0}, Color::red(), 2, "Default", 0);
  s->setEnabled(false);
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::black()));
  s->setEnabled(true);
  s->gameObject()->setLayer(5);
  // Every bit set but the one for layer 5: the square is enabled and active, and the mask alone
  // hides it.
  camera->setCullingMask(~(1 << 5));
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::black()));
  // -1 has all bits set, so the camera sees layer 5 again and the inactive object is the one
  // reason left for black.
  camera->setCullingMask(-1);
  s->gameObject()->SetActive(false);
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::black()));
}

TEST_F(RenderModuleTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  // 100 units are wider than the whole view, so red would fill both halves if the second camera
  // did not draw.
  Square({0, 0}, Color::red(), 100, "Default", 0);
  auto* second = GameObject::Create("Second")->AddComponent<Camera>();
  // The rectangle is given in fractions of the screen: x from 0.5 is pixel 160 and on.
  second->setRect(Rect(0.5f, 0, 0.5f, 1));  // the right half
  // The higher depth makes this camera draw after the main one, whose picture covers the full
  // screen; the other way round, red would cover the blue half.
  second->setDepth(1);
  second->setCullingMask(0);  // shows only its background
  second->setBackgroundColor(Color::blue());
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 80, 120, Color::red()));
  EXPECT_TRUE(PixelIs(R(), 240, 120, Color::blue()));
}

TEST_F(RenderModuleTest, DrawSourcesAddItemsUntilRemoved) {
  // The source is called while the draw list is gathered and adds an item with its own draw
  // function. The id is what takes it out again.
  int id = module->AddDrawSource([](DrawList& list) {
    DrawKey key;
    key.space = DrawSpace::Screen;
    list.Add(key, [](Renderer& r) { r.FillRect(Rect(0, 0, 10, 10), Color::green()); });
  });
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 5, 5, Color::green()));
  module->RemoveDrawSource(id);
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 5, 5, Color::black()));
}

TEST_F(RenderModuleTest, ScreenshotIsThePngOfTheLastFrame) {
  Square({0, 0}, Color::red(), 2, "Default", 0);
  engine.Frame(0.02f);
  auto path = std::filesystem::temp_directory_path() / ("render_module_shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(module->SaveScreenshot(path.string()));
  auto image = Image::Load(path.string());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 320);
  Rgba8 px = image->PixelAt(160, 120);
  // PNG keeps colours without loss, so the channels are compared exactly.
  EXPECT_EQ(px.r, 255);
  EXPECT_EQ(px.g, 0);
  std::filesystem::remove(path);
}

// Stands apart from the fixture because drawOnlyWhenAsked has to be in the settings when the
// module is added. It follows the count of drawn frames through skipped frames, one asked for, and
// two screenshots.
TEST(RenderModuleOnRequestTest, DrawsOnlyTheFramesAskedForAndScreenshotsTheCurrentState) {
  Engine engine;
  RenderSettings settings;
  settings.width = 320;
  settings.height = 240;
  settings.drawOnlyWhenAsked = true;
  auto* module = engine.AddModule<RenderModule>(settings);
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->setOrthographicSize(6);
  cam->setBackgroundColor(Color::blue());
  auto* square = GameObject::Create("Square");
  square->AddComponent<TestSquare>(Color::red(), 2.0f);
  Renderer& r = *module->renderer();

  engine.RunFrames(3, 0.02f);
  EXPECT_EQ(module->framesDrawn(), 0);
  // Skipped frames do not even gather the drawables, so the list stays empty.
  EXPECT_TRUE(module->drawList().items().empty());
  EXPECT_FALSE(module->drawsThisFrame());

  // The request can be seen at once, but the drawing waits for the next frame and serves that one
  // only.
  module->DrawNextFrame();
  EXPECT_TRUE(module->drawsThisFrame());
  engine.Frame(0.02f);
  EXPECT_EQ(module->framesDrawn(), 1);
  EXPECT_TRUE(PixelIs(r, 160, 120, Color::red()));

  // The square moves right by 4 units (80 px) on a frame nobody asked to see.
  square->transform()->setPosition({4, 0});
  engine.Frame(0.02f);
  EXPECT_EQ(module->framesDrawn(), 1);
  EXPECT_TRUE(PixelIs(r, 160, 120, Color::red()));  // the last drawn frame is kept

  // A screenshot of an undrawn frame draws what is there now.
  auto path =
      std::filesystem::temp_directory_path() / ("render_on_request_shot-" + std::to_string(::getpid()) + ".png");
  // The picture in hand is older than the square's move, so saving has to draw first, which raises
  // the count to 2.
  ASSERT_TRUE(module->SaveScreenshot(path.string()));
  EXPECT_EQ(module->framesDrawn(), 2);
  auto image = Image::Load(path.string());
  ASSERT_NE(image, nullptr);
  // The centre shows the background now, and the square is at 160 + 4 * 20 = 240.
  EXPECT_EQ(image->PixelAt(160, 120).b, 255);
  EXPECT_EQ(image->PixelAt(240, 120).r, 255);
  std::filesystem::remove(path);
  // Saving again draws nothing new.
  ASSERT_TRUE(module->SaveScreenshot(path.string()));
  EXPECT_EQ(module->framesDrawn(), 2);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
