// Continuous and discrete bodies: a body that asks for continuous collision is swept and stops at a
// thin wall it would cross in one step; a discrete one is not, and the world takes Box2D's costly
// continuous step only while a continuous body is awake in it.
#include <box2d/box2d.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kWallX = 5.0f;

class ContinuousTest : public PhysicsFixture {
 public:
  /// A small fast ball made as it is read from data: its switch set before it joins the world.
  Rigidbody2D* MakeShot(Vector2 position, Vector2 velocity, bool continuous, const std::string& name = "Shot") {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->transform()->setPosition(position);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->setContinuous(continuous);
    rb->setVelocity(velocity);
    go->AddComponent<CircleCollider2D>()->setRadius(0.05f);
    go->SetActive(true);
    return rb;
  }
  /// A wall 0.1 m thick, which a shot at 200 m/s crosses within one 0.02 s step (4 m).
  void MakeThinWall() { MakeGround({kWallX, 1.0f}, {0.1f, 4.0f}, "Wall"); }
  bool ContinuousStep() { return world->native().GetContinuousPhysics(); }
};

struct WallCase {
  const char* name;
  bool madeContinuous;
  bool switchedTo;  // the switch as the shot flies (equal to madeContinuous: left alone)
  bool discreteCrowd;
  bool stops;
};

class ThinWallTest : public ContinuousTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(ThinWallTest, OnlyAContinuousShotStopsAtAWallItWouldCrossInOneStep) {
  const WallCase& c = GetParam();
  MakeThinWall();
  if (c.discreteCrowd) {
    // Discrete bodies about: a stack on a floor and boxes falling, all away from the shot's path.
    MakeGround({-10.0f, -0.5f}, {6.0f, 1.0f}, "Floor");
    for (int i = 0; i < 4; ++i) MakeBox({-10.0f, 0.5f + 1.0f * static_cast<float>(i)});
    for (int i = 0; i < 4; ++i) MakeBall({-12.0f + static_cast<float>(i), 6.0f})->setVelocity({0.0f, -20.0f});
  }
  Rigidbody2D* shot = MakeShot({0.0f, 1.0f}, {200.0f, 0.0f}, c.madeContinuous);
  shot->setContinuous(c.switchedTo);
  Step(10);
  if (c.stops)
    EXPECT_LT(shot->position().x, kWallX);
  else
    EXPECT_GT(shot->position().x, kWallX + 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Shots, ThinWallTest,
                         ::testing::Values(WallCase{"Continuous", true, true, false, true},
                                           WallCase{"ContinuousAmongDiscreteBodies", true, true, true, true},
                                           WallCase{"SwitchedOnInTheWorld", false, true, true, true},
                                           WallCase{"Discrete", false, false, false, false},
                                           WallCase{"SwitchedOffInTheWorld", true, false, true, false}),
                         [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST_F(ContinuousTest, TheContinuousStepRunsOnlyWhileAnAwakeContinuousBodyIsSimulated) {
  MakeGround();
  MakeBox({0.0f, 3.0f});
  MakeBall({2.0f, 3.0f})->setVelocity({0.0f, -30.0f});
  Step();
  EXPECT_FALSE(ContinuousStep()) << "only discrete bodies";

  Rigidbody2D* shot = MakeShot({-5.0f, 8.0f}, {1.0f, 0.0f}, true);
  Step();
  EXPECT_TRUE(ContinuousStep()) << "a continuous body made";

  // Each change of the shot, and whether the next step sweeps.
  struct Change {
    const char* what;
    std::function<void()> make;
    bool continuousStep;
  };
  const std::vector<Change> changes = {
      {"put to sleep", [&] { shot->Sleep(); }, false},
      {"woken", [&] { shot->WakeUp(); }, true},
      {"no longer simulated", [&] { shot->setSimulated(false); }, false},
      {"simulated again", [&] { shot->setSimulated(true); }, true},
      {"switched off", [&] { shot->setContinuous(false); }, false},
      {"switched on", [&] { shot->setContinuous(true); }, true},
      {"made kinematic", [&] { shot->setBodyType(RigidbodyType2D::Kinematic); }, false},
      {"dynamic again", [&] { shot->setBodyType(RigidbodyType2D::Dynamic); }, true},
      {"disabled", [&] { shot->setEnabled(false); }, false},
      {"enabled again", [&] { shot->setEnabled(true); }, true},
      {"destroyed", [&] { Object::DestroyImmediate(shot->gameObject()); }, false},
  };
  for (const Change& change : changes) {
    change.make();
    Step();
    EXPECT_EQ(ContinuousStep(), change.continuousStep) << "the shot " << change.what;
  }
}

TEST_F(ContinuousTest, OneAwakeContinuousBodyAmongSleepingOnesIsEnough) {
  MakeGround();
  std::vector<Rigidbody2D*> shots;
  for (int i = 0; i < 3; ++i) shots.push_back(MakeShot({-3.0f + 3.0f * static_cast<float>(i), 5.0f}, {}, true));
  shots[0]->Sleep();
  shots[2]->Sleep();
  Step();
  EXPECT_TRUE(ContinuousStep());
  shots[1]->Sleep();
  Step();
  EXPECT_FALSE(ContinuousStep());
  Object::DestroyImmediate(shots[0]->gameObject());
  shots[2]->WakeUp();
  Step();
  EXPECT_TRUE(ContinuousStep());
}

}  // namespace
}  // namespace physics_test
