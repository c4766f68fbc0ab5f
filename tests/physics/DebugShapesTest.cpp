// The debug drawing lists what the world holds, in world space.
#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint2D.h"

namespace physics_test {
namespace {

class DebugShapesTest : public PhysicsFixture {};

TEST_F(DebugShapesTest, ShowsBodiesJointsAndContacts) {
  MakeGround({0.0f, -0.5f}, {10.0f, 1.0f});
  Rigidbody2D* ball = MakeBall({2.0f, 0.5f}, 0.5f);
  GameObject* zone = MakeGround({-3.0f, 3.0f}, {1.0f, 1.0f}, "Zone");
  zone->GetComponent<Collider2D>()->setIsTrigger(true);
  Rigidbody2D* lamp = MakeBox({0.0f, 4.0f}, {0.2f, 1.0f}, "Lamp");
  // The anchor is the top of the lamp, at y = 4.5 in the world. The lamp hangs straight down from
  // it and so stays at (0, 4), where it is looked for below.
  lamp->gameObject()->AddComponent<HingeJoint2D>()->setAnchor({0.0f, 0.5f});
  Step(10);
  PhysicsDebugShapes shapes = world->DebugShapes();

  // Tests p against the axis-aligned box around each polygon, not its exact outline, and requires
  // the colour to match as well. The corners start at opposite extremes so that the first point
  // replaces both.
  auto polygonAround = [&](Vector2 p, Color color) {
    for (const auto& poly : shapes.polygons) {
      Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
      for (Vector2 v : poly.points) {
        lo = Vector2::Min(lo, v);
        hi = Vector2::Max(hi, v);
      }
      if (Bounds::FromMinMax(lo, hi).Contains(p) && poly.color == color) return true;
    }
    return false;
  };
  // The ground reaches from x = -5 to 5, so a point at 4.9 is covered only if the full width is
  // drawn.
  EXPECT_TRUE(polygonAround({4.9f, -0.5f}, PhysicsDebugShapes::kStatic));  // the ground, in world space
  EXPECT_TRUE(polygonAround({-3.0f, 3.0f}, PhysicsDebugShapes::kTrigger));
  EXPECT_TRUE(polygonAround({0.0f, 4.0f}, PhysicsDebugShapes::kDynamic));
  bool ballShown = false, contactShown = false;
  for (const auto& c : shapes.circles) {
    if (Vector2::Distance(c.center, ball->position()) < 1e-3f && std::abs(c.radius - 0.5f) < 1e-3f) ballShown = true;
    // The top of the ground is at y = -0.5 + 0.5 = 0, so the contact mark must lie near that
    // height.
    if (c.color == PhysicsDebugShapes::kContact && std::abs(c.center.y) < 0.05f) contactShown = true;
  }
  EXPECT_TRUE(ballShown);
  EXPECT_TRUE(contactShown);  // where the ball rests on the ground
  bool jointShown = false;
  for (const auto& l : shapes.lines)
    if (l.color == PhysicsDebugShapes::kJoint && Vector2::Distance(l.from, lamp->position()) < 1e-3f) jointShown = true;
  EXPECT_TRUE(jointShown);
}

}  // namespace
}  // namespace physics_test
