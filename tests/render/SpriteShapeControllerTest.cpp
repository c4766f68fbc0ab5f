// Shapes along splines: a concave closed shape filled only inside with its edge around it, an open
// one only edged, a curved segment that bulges out, the cut into triangles covering the outline's
// area, and the live trial that inserts points and bakes the collider.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteShapeController.h"
#include "platform/render/SpriteShapeTest.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

constexpr Color kFill{0, 1, 0, 1};
constexpr Color kEdge{1, 0, 0, 1};

class SpriteShapeControllerTest : public RenderFixture {
 protected:
  SpriteShapeController* Shape(std::initializer_list<Vector2> points) {
    auto* shape = GameObject::Create("Shape")->AddComponent<SpriteShapeController>();
    int i = 0;
    for (Vector2 p : points) shape->spline().InsertPointAt(i++, p);
    shape->fillColor = kFill;
    shape->edgeColor = kEdge;
    shape->edgeWidth = 0.2f;  // 4 pixels
    return shape;
  }
  static float Area(const std::vector<Vector2>& triangles) {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const Vector2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
      area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
  }
};

// A U: the notch between its arms stays empty.
TEST_F(SpriteShapeControllerTest, AConcaveClosedShapeIsFilledOnlyInsideWithItsEdgeAround) {
  Shape({{-4, -3}, {4, -3}, {4, 3}, {2, 3}, {2, -1}, {-2, -1}, {-2, 3}, {-4, 3}});
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({-3, 1}, kFill));             // left arm
  EXPECT_TRUE(WorldPixelIs({3, 1}, kFill));              // right arm
  EXPECT_TRUE(WorldPixelIs({0, -2}, kFill));             // the bottom
  EXPECT_TRUE(WorldPixelIs({0, 1.5f}, Color::black()));  // the notch
  EXPECT_TRUE(WorldPixelIs({0, -3}, kEdge));
  EXPECT_TRUE(WorldPixelIs({-2, 1}, kEdge));
  EXPECT_TRUE(WorldPixelIs({5, 0}, Color::black()));
}

TEST_F(SpriteShapeControllerTest, AnOpenShapeIsOnlyEdgedAndACurvedSegmentBulges) {
  SpriteShapeController* shape = Shape({{-4, 0}, {4, 0}, {0, 4}});
  shape->spline().isOpenEnded = true;
  // The first segment curves down: both handles point 4 units below the chord.
  shape->spline().SetRightTangent(0, {1, -4});
  shape->spline().SetLeftTangent(1, {-1, -4});
  shape->splineDetail = 16;
  engine.Frame(0.02f);
  EXPECT_TRUE(WorldPixelIs({0, -3}, kEdge));           // the curve's lowest point: 3/4 of the handles
  EXPECT_TRUE(WorldPixelIs({0, 0}, Color::black()));   // not the straight chord
  EXPECT_TRUE(WorldPixelIs({0, 1}, Color::black()));   // nothing filled
  EXPECT_TRUE(WorldPixelIs({2, 2}, kEdge));            // the straight second segment
  EXPECT_TRUE(WorldPixelIs({-2, 2}, Color::black()));  // and no closing one
}

TEST_F(SpriteShapeControllerTest, TheTrianglesCoverTheOutlinesAreaInEitherWinding) {
  struct Case {
    const char* name;
    std::vector<Vector2> polygon;
    float area;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},
      {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11},
      {"a line", {{0, 0}, {1, 0}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<Vector2> triangles;
    SpriteShapeController::Triangulate(c.polygon, triangles);
    EXPECT_NEAR(Area(triangles), c.area, 1e-4f) << c.name;
  }
}

TEST_F(SpriteShapeControllerTest, OutOfRangePointsAreIgnored) {
  SpriteShapeController* shape = Shape({{0, 0}, {1, 0}});
  shape->spline().InsertPointAt(5, {9, 9});
  shape->spline().SetPosition(-1, {9, 9});
  shape->spline().RemovePointAt(2);
  EXPECT_EQ(shape->spline().GetPointCount(), 2);
  EXPECT_EQ(shape->spline().GetPosition(7), (Vector2{}));
}

TEST_F(SpriteShapeControllerTest, TheTrialInsertsFivePointsHalfASecondApartAndBakesTheCollider) {
  engine.AddModule<PhysicsWorld>();  // the baked collider's world
  SpriteShapeController* shape = Shape({{-4, -2}, {4, -2}, {4, 2}, {-4, 2}});
  auto* edge = shape->gameObject()->AddComponent<EdgeCollider2D>();
  auto* trial = shape->gameObject()->AddComponent<SpriteShapeTest>();
  engine.Frame(0.1f);  // started
  ASSERT_EQ(trial->spline, &shape->spline());
  EXPECT_EQ(shape->spline().GetPointCount(), 4);
  EXPECT_TRUE(edge->points().empty());

  std::vector<Vector2> inserted;
  for (int round = 0; round < 5; ++round) {
    const Vector2 third = shape->spline().GetPosition(2);
    engine.RunFrames(5, 0.1f);  // half a second
    ASSERT_EQ(shape->spline().GetPointCount(), 5 + round) << round;
    EXPECT_EQ(trial->pointStart, third);
    inserted.push_back(shape->spline().GetPosition(1) - third);
    // The collider follows the outline, closed back to its start.
    EXPECT_EQ(edge->pointCount(), shape->spline().GetPointCount() + 1);
  }
  EXPECT_EQ(inserted, (std::vector<Vector2>{{5, 5}, {-5, -5}, {5, 5}, {-5, -5}, {5, 5}}));
  engine.RunFrames(20, 0.1f);
  EXPECT_EQ(shape->spline().GetPointCount(), 9);  // five rounds, then it stops
}

TEST_F(SpriteShapeControllerTest, TheTrialStopsWhenTheShapeHasNoThirdPoint) {
  SpriteShapeController* shape = Shape({{-4, -2}, {4, -2}});
  shape->gameObject()->AddComponent<SpriteShapeTest>();
  engine.RunFrames(30, 0.1f);
  EXPECT_EQ(shape->spline().GetPointCount(), 2);
}

}  // namespace
}  // namespace engine
