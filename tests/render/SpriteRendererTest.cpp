// Sprites: shapes and images land where their transforms put them, flips mirror them, sorting
// layers and orders stack them, and data describes them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

// Tests place sprites with Make, run engine.Frame to draw them, then read single pixels back by
// world position. A setter called after a frame needs another frame before its effect can be read.
class SpriteRendererTest : public RenderFixture {
 protected:
  SpriteRenderer* Make(SpriteShape shape, Vector2 at, Vector2 size, Color c) {
    auto* go = GameObject::Create("Sprite");
    go->transform()->setPosition(at);
    return go->AddComponent<SpriteRenderer>(shape, size, c);
  }
  // At one pixel per unit the sprite is 2 units wide and 1 high, centred on its transform, so
  // world x -0.5 and 0.5 are the middles of the red and the green pixel. Each call builds a new
  // sprite.
  static std::shared_ptr<Sprite> LeftRedRightGreen() {
    // 2 x 1 pixels: red on the left, green on the right; 1 pixel per unit.
    std::vector<uint8_t> px{255, 0, 0, 255, 0, 255, 0, 255};
    return Sprite::FromImage(Image::FromRgba(2, 1, px), 1.0f);
  }
};

TEST_F(SpriteRendererTest, CircleShapeCoversItsDiscAtItsPosition) {
  Make(SpriteShape::Circle, {2, 1}, {2, 2}, Color::red());
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({2, 1}, Color::red()));
  EXPECT_TRUE(WorldPixelIs({2.9f, 1}, Color::red()));
  // Size 2 means radius 1. This point is 0.8 off the centre both ways, about 1.13 away, while the
  // sample at 2.9 is only 0.9 away.
  EXPECT_TRUE(WorldPixelIs({2.8f, 1.8f}, Color::black()));  // outside the disc, inside its box
  EXPECT_TRUE(WorldPixelIs({3.1f, 1}, Color::black()));
}

TEST_F(SpriteRendererTest, ShapesFollowRotationAndScale) {
  auto* s = Make(SpriteShape::Rectangle, {0, 0}, {4, 1}, Color::green());
  s->transform()->setRotation(90);
  // The scale must act before the turn: half extents 2 and 0.5 become 2 and 1, then swap axes.
  // Scaling after the turn would give a half width of 0.5 and a half height of 4, failing both the
  // 0.9 and the 2.2 sample.
  s->transform()->setLocalScale({1, 2});
  engine.Frame(0.02f);
  // 4 long along the local x (now up), 2 wide after the scale of the local y.
  EXPECT_TRUE(WorldPixelIs({0, 1.8f}, Color::green()));
  EXPECT_TRUE(WorldPixelIs({0.9f, 0}, Color::green()));
  EXPECT_TRUE(WorldPixelIs({1.2f, 0}, Color::black()));
  EXPECT_TRUE(WorldPixelIs({0, 2.2f}, Color::black()));
}

TEST_F(SpriteRendererTest, SpriteBehindAnotherInSortingOrderIsHidden) {
  module->SetSortingLayers({"Background", "Default", "Foreground"});
  // The front sprite is made first, so stacking by creation alone would put the blue disc on top
  // at the origin.
  auto* front = Make(SpriteShape::Rectangle, {0, 0}, {2, 2}, Color::red());
  auto* back = Make(SpriteShape::Circle, {0.5f, 0}, {2, 2}, Color::blue());
  front->setSortingOrder(1);
  back->setSortingOrder(0);
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({0, 0}, Color::red()));      // overlap: the front one
  // The square ends at x = 1, the disc reaches 0.5 + 1 = 1.5, so 1.3 belongs to the disc alone.
  EXPECT_TRUE(WorldPixelIs({1.3f, 0}, Color::blue()));  // the back one shows beside it
  back->setSortingLayerName("Foreground");              // a higher layer beats any order
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({0.1f, 0}, Color::blue()));
}

TEST_F(SpriteRendererTest, TheLocalBoundsFollowEveryChangeOfWhatIsDrawn) {
  // The bounds are kept between asks: each setter, an animated size and fields read from data show.
  auto* s = Make(SpriteShape::Rectangle, {0, 0}, {2, 1}, Color::white());
  auto expectLocal = [&](Rect expected) {
    const Rect r = s->localBounds();
    EXPECT_NEAR(r.x, expected.x, 1e-4);
    EXPECT_NEAR(r.y, expected.y, 1e-4);
    EXPECT_NEAR(r.width, expected.width, 1e-4);
    EXPECT_NEAR(r.height, expected.height, 1e-4);
  };
  expectLocal({-1, -0.5f, 2, 1});
  s->setSize({4, 2});
  expectLocal({-2, -1, 4, 2});
  // Only the height changes; the width of 4 from setSize stays.
  EXPECT_TRUE(s->SetAnimatedFloat("size.y", 6));
  expectLocal({-2, -3, 4, 6});
  // A polygon's box comes from its points, not from the size, which is still 4 by 6 and is needed
  // again for the tiled case below.
  s->setPoints({{0, 0}, {3, 0}, {0, 1}});
  s->setShape(SpriteShape::Polygon);
  expectLocal({0, 0, 3, 1});
  s->setShape(SpriteShape::Image);
  s->setSprite(LeftRedRightGreen());
  // A simple image takes the sprite's own 2 by 1 units and ignores the size; tiled drawing goes
  // back to the size.
  expectLocal({-1, -0.5f, 2, 1});
  s->setDrawMode(SpriteDrawMode::Tiled);
  expectLocal({-2, -3, 4, 6});
  s->setSprite(nullptr);
  s->setDrawMode(SpriteDrawMode::Simple);
  // An image shape with no sprite has an empty box at the origin instead of falling back to the
  // size.
  expectLocal({0, 0, 0, 0});
  const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find("SpriteRenderer");
  ASSERT_NE(info, nullptr);
  LoadContext ctx("test");
  // Reading data into a component that already exists must also renew the kept bounds.
  info->read(*s, nlohmann::ordered_json::parse(R"({"shape": "Rectangle", "size": [1, 3]})"), ctx, "Sprite");
  expectLocal({-0.5f, -1.5f, 1, 3});
}

TEST_F(SpriteRendererTest, ImageSpriteIsDrawnAtItsSizeAndFlips) {
  auto* s = Make(SpriteShape::Image, {0, 0}, {1, 1}, Color::white());
  s->setSprite(LeftRedRightGreen());
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({-0.5f, 0.2f}, Color::red(), 10));
  EXPECT_TRUE(WorldPixelIs({0.5f, 0.2f}, Color::green(), 10));
  EXPECT_TRUE(WorldPixelIs({1.2f, 0}, Color::black()));
  EXPECT_NEAR(s->bounds().width, 2.0f, 1e-4);
  s->setFlipX(true);
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({-0.5f, 0.2f}, Color::green(), 10));
  EXPECT_TRUE(WorldPixelIs({0.5f, 0.2f}, Color::red(), 10));
  // The flip is cleared first so that the mirrored picture below comes from the negative scale
  // alone.
  s->setFlipX(false);
  s->transform()->setLocalScale({-1, 1});  // a mirrored parent does the same
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({-0.5f, 0.2f}, Color::green(), 10));
  s->transform()->setLocalScale({1, 1});
  for (float angle : {90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(angle);
    s->transform()->setRotation(angle);
    engine.Frame(0.02f);
    // The sample points turn with the sprite: at 90 degrees (-0.5, 0.2) becomes (-0.2, -0.5),
    // which must still be red.
    Vector2 left = Rotate({-0.5f, 0.2f}, angle), right = Rotate({0.5f, 0.2f}, angle);
    EXPECT_TRUE(WorldPixelIs(left, Color::red(), 10));
    EXPECT_TRUE(WorldPixelIs(right, Color::green(), 10));
  }
}

// The world box of a sprite is the box of its four corners as its transform places them, to the
// float, for any turn, scale, mirror and parent.
TEST_F(SpriteRendererTest, BoundsAreTheBoxOfTheCornersToTheFloat) {
  struct Pose {
    Vector2 parentAt;
    float parentTurn;
    Vector2 parentScale;
    Vector2 at;
    float turn;
    Vector2 scale;
  };
  // From no transform at all to turned, mirrored and unevenly scaled parents, with one pose far
  // from the origin, where float rounding is coarser.
  const Pose poses[] = {
      {{0, 0}, 0, {1, 1}, {0, 0}, 0, {1, 1}},
      {{3.1f, -2.7f}, 0, {1, 1}, {0.3f, 0.9f}, 33.3f, {1, 1}},
      {{-1.9f, 4.2f}, 120, {-1, 1}, {1.7f, -0.2f}, -71.0f, {0.6f, 1.4f}},
      {{0.01f, 0.02f}, 271, {1.3f, -0.8f}, {-2.2f, 5.5f}, 190.5f, {-2, 0.5f}},
      {{1e3f, -1e3f}, 45, {1, 1}, {0.125f, 0.375f}, 89.99f, {3, 3}},
  };
  auto* parent = GameObject::Create("Parent");
  auto* rect = Make(SpriteShape::Rectangle, {0, 0}, {1.7f, 0.45f}, Color::green());
  auto* image = Make(SpriteShape::Image, {0, 0}, {1, 1}, Color::white());
  image->setSprite(LeftRedRightGreen());
  for (SpriteRenderer* s : {rect, image}) s->transform()->SetParent(parent->transform(), false);
  for (const Pose& pose : poses) {
    parent->transform()->setPosition(pose.parentAt);
    parent->transform()->setRotation(pose.parentTurn);
    parent->transform()->setLocalScale(pose.parentScale);
    for (SpriteRenderer* s : {rect, image}) {
      SCOPED_TRACE(pose.turn);
      s->transform()->setLocalPosition(pose.at);
      s->transform()->setLocalRotation(pose.turn);
      s->transform()->setLocalScale(pose.scale);
      const Rect local = s->localBounds();
      const Matrix2D m = s->transform()->localToWorldMatrix();
      // Both ends start at the first corner, not at zero, or the box would wrongly take in the
      // world origin. All four corners count because a turn can make any of them the extreme one.
      Vector2 lo = m.MultiplyPoint({local.x, local.y}), hi = lo;
      for (Vector2 corner :
           {Vector2{local.xMax(), local.y}, Vector2{local.xMax(), local.yMax()}, Vector2{local.x, local.yMax()}}) {
        lo = Vector2::Min(lo, m.MultiplyPoint(corner));
        hi = Vector2::Max(hi, m.MultiplyPoint(corner));
      }
      const Rect b = s->bounds();
      // Exact equality is meant here: bounds() has to round just as this corner-by-corner sum
      // does, so a rearranged formula can fail even if it is mathematically equal.
      EXPECT_EQ(b.x, lo.x);
      EXPECT_EQ(b.y, lo.y);
      EXPECT_EQ(b.width, hi.x - lo.x);
      EXPECT_EQ(b.height, hi.y - lo.y);
    }
  }
}

TEST_F(SpriteRendererTest, ColourAndMaterialTintTheSprite) {
  auto* s = Make(SpriteShape::Rectangle, {0, 0}, {2, 2}, Color(1, 1, 0, 1));
  // The two colours multiply channel by channel: green is 1 * 0 = 0 and red stays 1.
  s->material().setColor(Color(1, 0, 0, 1));  // yellow times red
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({0, 0}, Color::red()));
}

TEST_F(SpriteRendererTest, TextureOffsetScrollsTheImage) {
  auto* s = Make(SpriteShape::Image, {0, 0}, {1, 1}, Color::white());
  s->setSprite(LeftRedRightGreen());
  // Half the texture's width is one pixel here. The left half reads from 0.25 + 0.5 = 0.75, which
  // is green; the right half reads from 1.25, which wraps round to 0.25, red.
  s->material().setMainTextureOffset({0.5f, 0});
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({-0.5f, 0.2f}, Color::green(), 10));
  EXPECT_TRUE(WorldPixelIs({0.5f, 0.2f}, Color::red(), 10));
}

TEST_F(SpriteRendererTest, PngFromTheAssetsFolderIsLoadedOnceAndMissingOnesReportedOnce) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("render-assets-" + std::to_string(::getpid()));
  fs::create_directories(dir / "sprites");
  auto image = LeftRedRightGreen()->image();
  ASSERT_EQ(IMG_SavePNG(image->surface(), (dir / "sprites" / "pair.png").c_str()), 0);
  // The assets root outlives this test, so it is put back at the end for the tests that follow.
  std::string oldRoot = Assets::Root();
  Assets::SetRoot(dir.string());
  {
    LogCapture log;
    auto* s = Make(SpriteShape::Image, {0, 0}, {1, 1}, Color::white());
    s->setSpriteName("sprites/pair.png");
    ASSERT_NE(s->sprite(), nullptr);
    EXPECT_EQ(s->sprite()->image()->width(), 2);
    // Comparing the pointers shows that the second call hands out the same sprite rather than
    // loading the file again.
    EXPECT_EQ(module->LoadSprite("sprites/pair.png"), module->LoadSprite("sprites/pair.png"));
    s->setSpriteName("sprites/missing.png");
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(s->sprite(), nullptr);
    // Two frames and a direct ask for the missing sprite leave one message in total. The count is
    // taken before the next load, which may log something of its own.
    EXPECT_EQ(log.count(), 1);
    EXPECT_EQ(module->LoadSprite("../outside.png"), nullptr);
  }
  Assets::SetRoot(oldRoot);
  fs::remove_all(dir);
}

TEST_F(SpriteRendererTest, DescribedInData) {
  auto j = nlohmann::ordered_json::parse(R"({
    "name": "Crate", "position": [1, 1],
    "components": [ { "type": "SpriteRenderer", "shape": 2, "size": [2, 1], "cornerRadius": 0.2,
                      "color": "#00FF00", "sortingLayerName": "Default", "sortingOrder": 3 } ] })");
  LoadContext ctx("test");
  GameObject* root = TemplateLoader::BuildObject(j, nullptr, ctx, "test");
  ASSERT_NE(root, nullptr);
  // References are resolved after the whole tree is built and before FinishLoading; the first
  // frame comes last.
  ctx.ResolveAll();
  engine.FinishLoading(root);
  auto* s = root->GetComponent<SpriteRenderer>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->shape(), SpriteShape::RoundedRectangle);
  EXPECT_EQ(s->sortingOrder(), 3);
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({1, 1}, Color::green()));
  EXPECT_TRUE(WorldPixelIs({1.8f, 1.2f}, Color::green()));
  // The box spans 0 to 2 by 0.5 to 1.5, so this corner's arc is centred on (1.8, 1.3) with radius
  // 0.2. The sample is 0.18 off both ways, about 0.25 away, and so outside.
  EXPECT_TRUE(WorldPixelIs({1.98f, 1.48f}, Color::black()));  // the rounded corner
}

TEST_F(SpriteRendererTest, PolygonAndCapsuleShapes) {
  auto* poly = Make(SpriteShape::Polygon, {-3, 0}, {1, 1}, Color::red());
  // The points are relative to the transform, which puts the tip at (-3, 1) and the base from -4
  // to -2 at y = -1.
  poly->setPoints({{0, 1}, {-1, -1}, {1, -1}});
  Make(SpriteShape::Capsule, {3, 0}, {3, 1}, Color::blue());
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({-3, 0}, Color::red()));
  EXPECT_TRUE(WorldPixelIs({-3.8f, 0.8f}, Color::black()));
  EXPECT_TRUE(WorldPixelIs({4.4f, 0}, Color::blue()));
  // The capsule's right cap is centred on (4, 0) with radius 0.5. This point is about 0.64 away,
  // though still inside the 3 by 1 box.
  EXPECT_TRUE(WorldPixelIs({4.45f, 0.45f}, Color::black()));
}

}  // namespace
}  // namespace engine
