// Lines and trails: widths in world units, gradients along the length, local or world points,
// and trails that follow their object and fade with age.
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

class StrokeRendererTest : public RenderFixture {
 protected:
  // Counts rows of pixel column x, over the 240 rows, where green or red is above 60. It measures
  // a stroke's width in pixels; blue alone does not count, and lit rows need not touch each other.
  int LitInColumn(int x) {
    int n = 0;
    for (int y = 0; y < 240; ++y) n += R().ReadPixel(x, y).g > 60 || R().ReadPixel(x, y).r > 60;
    return n;
  }
};

TEST_F(StrokeRendererTest, LineHasItsWorldWidth) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0}, {4, 0}});
  line->setStartWidth(0.5f);  // 10 pixels
  line->setEndWidth(0.5f);
  line->setColors(Color::green(), Color::green());
  engine.Frame(0.02f);
  EXPECT_NEAR(LitInColumn(Px(0)), 10, 1);
  EXPECT_TRUE(WorldPixelIs({0, 0}, Color::green()));
  // This point is 0.3 past the end, more than half the width (0.25), so it must stay black.
  EXPECT_TRUE(WorldPixelIs({4.3f, 0}, Color::black()));
}

TEST_F(StrokeRendererTest, WidthAndColourRunAlongTheLength) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  // Most of the length is in the second segment: the middle point sits at a quarter.
  line->SetPositions({{-4, 0}, {-2, 0}, {4, 0}});
  line->setStartWidth(1.0f);
  line->setEndWidth(0.2f);
  line->setColors(Color::red(), Color::green());
  engine.Frame(0.02f);
  // The middle point lies 2 of 8 units along, so red has fallen to 0.75 * 255 = 191. A gradient
  // spread by point index would give about half red here.
  Renderer::Pixel atQuarter = R().ReadPixel(Px(-2), Py(0));
  EXPECT_NEAR(atQuarter.r, 191, 12);
  // At 0.1 of 8 units the width is 1 - 0.8 * 0.0125 = 0.99, about 20 pixels; the mirrored point
  // near the other end has 0.21, about 4.
  EXPECT_NEAR(LitInColumn(Px(-3.9f)), 20, 2);
  EXPECT_NEAR(LitInColumn(Px(3.9f)), 4, 2);
}

TEST_F(StrokeRendererTest, LocalSpacePointsFollowTheObject) {
  auto* go = GameObject::Create("Line");
  auto* line = go->AddComponent<LineRenderer>();
  line->setUseWorldSpace(false);
  line->SetPositions({{0, 0}, {2, 0}});
  line->setStartWidth(0.4f);
  line->setEndWidth(0.4f);
  go->transform()->setPosition({1, 2});
  go->transform()->setRotation(90);
  engine.Frame(0.02f);
  // Turned by 90 degrees and moved, the line runs from (1, 2) to (1, 4). The next point would be
  // lit if the rotation were ignored.
  EXPECT_TRUE(WorldPixelIs({1, 3}, Color::white()));
  EXPECT_TRUE(WorldPixelIs({2, 2}, Color::black()));
}

TEST_F(StrokeRendererTest, EachMaterialDrawsAPassInItsColourAndWidth) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0}, {4, 0}});
  line->setStartWidth(0.5f);  // 10 pixels
  line->setEndWidth(0.5f);
  auto glow = std::make_shared<Material>("Glow");
  glow->setColor(Color::red());
  glow->SetFloat(StrokeRenderer::kWidthScale, 3.0f);  // 30 pixels, under the core
  auto core = std::make_shared<Material>("Core");
  core->setColor(Color::green());
  line->setSharedMaterials({glow, core});
  ASSERT_EQ(line->sharedMaterials().size(), 2u);
  // The single-material getter returns the first entry of the list.
  EXPECT_EQ(line->sharedMaterial(), glow);
  engine.Frame(0.02f);
  EXPECT_NEAR(LitInColumn(Px(0)), 30, 2);
  EXPECT_TRUE(WorldPixelIs({0, 0}, Color::green()));
  // Half a unit up is outside the core's half width of 0.25 but inside the glow's 0.75, so just
  // the first pass shows.
  EXPECT_TRUE(WorldPixelIs({0, 0.5f}, Color::red()));
  // Back to one plain pass.
  line->setSharedMaterials({});
  engine.Frame(0.02f);
  EXPECT_NEAR(LitInColumn(Px(0)), 10, 1);
  EXPECT_TRUE(WorldPixelIs({0, 0}, Color::white()));
}

TEST_F(StrokeRendererTest, SetPositionOutOfRangeIsIgnored) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->setPositionCount(2);
  // An index past the count must not grow the line: the count stays at 2. Reading a bad index
  // gives a zero vector.
  line->SetPosition(5, {1, 1});
  line->SetPosition(1, {1, 1});
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vector2(1, 1));
  EXPECT_EQ(line->GetPosition(-1), Vector2());
}

TEST_F(StrokeRendererTest, TrailFollowsItsObjectAndForgetsOldPoints) {
  auto* go = GameObject::Create("Bullet");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->setTime(0.5f);
  trail->setMinVertexDistance(0.1f);
  trail->setStartWidth(0.5f);
  trail->setEndWidth(0.5f);
  trail->setColors(Color::green(), Color::green());
  // Each step of 0.2 exceeds the minimum distance of 0.1, so every frame adds a point. Twenty
  // frames last 0.4 s, less than the 0.5 s lifetime, so all 20 points are still there.
  for (int i = 0; i < 20; ++i) {
    go->transform()->setPosition({-4.0f + 0.2f * i, 0});
    engine.Frame(0.02f);
  }
  EXPECT_TRUE(WorldPixelIs({-0.5f, 0}, Color::green()));
  int before = trail->positionCount();
  EXPECT_EQ(before, 20);
  // Standing still: the points age out, only the newest stays.
  engine.RunFrames(30, 0.02f);
  EXPECT_LE(trail->positionCount(), 1);
  EXPECT_TRUE(WorldPixelIs({-2, 0}, Color::black()));
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace engine
