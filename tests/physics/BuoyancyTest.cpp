// Water lifts what is lighter than it and lets heavier things sink.
#include "PhysicsFixture.h"
#include "platform/physics/BuoyancyEffector2D.h"

namespace physics_test {
namespace {

class BuoyancyTest : public PhysicsFixture {
 public:
  /// A pool of water whose surface is at y = 0.
  BuoyancyEffector2D* MakeWater() {
    GameObject* water = MakeGround({0.0f, -5.0f}, {20.0f, 10.0f}, "Water");
    auto* volume = water->GetComponent<Collider2D>();
    volume->setIsTrigger(true);
    volume->setUsedByEffector(true);
    auto* effector = water->AddComponent<BuoyancyEffector2D>();
    effector->setSurfaceLevel(5.0f);  // local: the top of the 10 m box
    effector->setDensity(2.0f);
    effector->setLinearDrag(3.0f);
    MakeGround({0.0f, -10.5f}, {20.0f, 1.0f}, "Bottom");
    return effector;
  }
};

TEST_F(BuoyancyTest, LightBodiesFloatHalfInAndHeavyOnesSink) {
  MakeWater();
  Rigidbody2D* light = MakeBox({-3.0f, 2.0f}, {1.0f, 1.0f}, "Light");
  light->setUseAutoMass(true);  // density 1: half as dense as the water
  Rigidbody2D* heavy = MakeBox({3.0f, 2.0f}, {1.0f, 1.0f}, "Heavy");
  heavy->setUseAutoMass(true);
  heavy->GetComponent<Collider2D>()->setDensity(3.0f);
  Step(300);
  EXPECT_NEAR(light->position().y, 0.0f, 0.1f);  // floating half under
  EXPECT_NEAR(light->velocity().magnitude(), 0.0f, 0.1f);
  EXPECT_LT(heavy->position().y, -5.0f);  // well under, still sinking through the drag
}

TEST_F(BuoyancyTest, SwitchedOffWaterLiftsNothing) {
  BuoyancyEffector2D* water = MakeWater();
  water->setEnabled(false);
  Rigidbody2D* light = MakeBox({0.0f, 2.0f}, {1.0f, 1.0f}, "Light");
  light->setUseAutoMass(true);
  Step(150);
  EXPECT_NEAR(light->position().y, -9.5f, 0.05f);
  water->setEnabled(true);
  Step(400);
  EXPECT_NEAR(light->position().y, 0.0f, 0.15f);  // comes back up
}

}  // namespace
}  // namespace physics_test
