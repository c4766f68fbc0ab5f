// Hinge limits and motors, springs, distance joints, breaking, and joints on mirrored bodies.
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace physics_test {
namespace {

class JointTest : public PhysicsFixture {
 public:
  /// A 2 m bar whose left end is hinged to the world at the origin (the bar points along +x).
  HingeJoint2D* HingedBar(Rigidbody2D** barOut = nullptr) {
    Rigidbody2D* bar = MakeBox({1.0f, 0.0f}, {2.0f, 0.2f}, "Bar");
    auto* hinge = bar->gameObject()->AddComponent<HingeJoint2D>();
    hinge->setAnchor({-1.0f, 0.0f});
    if (barOut) *barOut = bar;
    return hinge;
  }
};

struct LimitCase {
  const char* name;
  float min, max;
  float lower, upper;  // the range that must hold
};

class HingeLimitTest : public JointTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimitTest, LimitsHoldBothWays) {
  Rigidbody2D* bar = nullptr;
  HingeJoint2D* hinge = HingedBar(&bar);
  bar->setGravityScale(0.0f);
  hinge->setLimits({GetParam().min, GetParam().max});
  hinge->setUseLimits(true);
  const LimitCase& c = GetParam();
  // Turned clockwise (the joint angle grows) and then counter-clockwise.
  for (float torque : {-20.0f, 20.0f}) {
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
      bar->AddTorque(torque);
      Step();
      if (i < 40) continue;  // on its way to the limit
      lowest = std::min(lowest, hinge->jointAngle());
      highest = std::max(highest, hinge->jointAngle());
    }
    const float limit = torque < 0.0f ? c.upper : c.lower;
    EXPECT_NEAR(lowest, limit, 1.0f) << "torque " << torque;
    EXPECT_NEAR(highest, limit, 1.0f) << "torque " << torque;
  }
  EXPECT_NEAR(bar->rotation(), -hinge->jointAngle(), 0.01f);  // world-anchored: angle = -rotation
  // The bar stays on its hinge.
  EXPECT_NEAR(Vector2::Distance(bar->transform()->TransformPoint({-1.0f, 0.0f}), {0.0f, 0.0f}), 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeLimitTest,
                         ::testing::Values(LimitCase{"Ordered", -30.0f, 45.0f, -30.0f, 45.0f},
                                           LimitCase{"Reversed", 45.0f, -30.0f, -30.0f, 45.0f},
                                           LimitCase{"Narrow", 10.0f, 20.0f, 10.0f, 20.0f},
                                           LimitCase{"FarBeyondNowReversed", 170.0f, 60.0f, 60.0f, 170.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, ReversedLimitsKeepTheirGivenOrderAndCanBeSetLive) {
  HingeJoint2D* hinge = HingedBar();
  hinge->setUseLimits(true);
  Step();
  hinge->setLimits({150.0f, 30.0f});
  EXPECT_FLOAT_EQ(hinge->limits().min, 150.0f);
  EXPECT_FLOAT_EQ(hinge->limits().max, 30.0f);
  Step(100);
  EXPECT_GE(hinge->jointAngle(), 28.0f);
  EXPECT_LE(hinge->jointAngle(), 152.0f);
}

class HingeMotorTest : public JointTest, public ::testing::WithParamInterface<float> {};

TEST_P(HingeMotorTest, MotorTurnsAtItsSpeed) {
  // Hinged at its middle, so gravity does not turn it.
  Rigidbody2D* wheel = MakeBox({0.0f, 0.0f}, {2.0f, 0.2f}, "Wheel");
  wheel->setGravityScale(0.0f);
  auto* hinge = wheel->gameObject()->AddComponent<HingeJoint2D>();
  hinge->setMotor({GetParam(), 1000.0f});
  hinge->setUseMotor(true);
  Step(25);  // spin up
  const float before = wheel->rotation();
  Step(50);  // one second
  EXPECT_NEAR(hinge->jointSpeed(), GetParam(), std::abs(GetParam()) * 0.01f);
  // The connected side (the world) turns at the motor speed relative to the wheel.
  EXPECT_NEAR(wheel->rotation() - before, -GetParam(), std::abs(GetParam()) * 0.02f);
  EXPECT_NEAR(wheel->angularVelocity(), -GetParam(), std::abs(GetParam()) * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HingeMotorTest, ::testing::Values(90.0f, -180.0f, 720.0f));

TEST_F(JointTest, WeakMotorIsHeldBackByItsTorque) {
  Rigidbody2D* bar = nullptr;
  HingeJoint2D* hinge = HingedBar(&bar);
  hinge->setMotor({-90.0f, 1.0f});  // far too weak to lift the bar
  hinge->setUseMotor(true);
  Step(50);
  EXPECT_GT(hinge->jointAngle(), 45.0f);  // it hangs down regardless
  EXPECT_NEAR(std::abs(hinge->motorTorque()), 1.0f, 0.01f);
}

struct SpringCase {
  const char* name;
  float start;  // distance from the anchor at the start
};

class SpringTest : public JointTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringTest, SpringPullsTowardItsDistance) {
  Rigidbody2D* ball = MakeBall({GetParam().start, 0.0f}, 0.2f);
  ball->setGravityScale(0.0f);
  auto* spring = ball->gameObject()->AddComponent<SpringJoint2D>();
  spring->setConnectedAnchor({0.0f, 0.0f});
  spring->setDistance(2.0f);
  spring->setFrequency(2.0f);
  spring->setDampingRatio(1.0f);
  Step(150);
  EXPECT_NEAR(ball->position().x, 2.0f, 0.05f);
  EXPECT_NEAR(ball->velocity().magnitude(), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Starts, SpringTest,
                         ::testing::Values(SpringCase{"Stretched", 4.0f}, SpringCase{"Squeezed", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, SpringFrequencyMayChangeEveryStep) {
  Rigidbody2D* ball = MakeBall({0.0f, 0.0f}, 0.2f);
  auto* spring = ball->gameObject()->AddComponent<SpringJoint2D>();
  spring->setConnectedAnchor({0.0f, 1.0f});
  spring->setDistance(1.0f);
  spring->setDampingRatio(1.0f);
  auto sag = [&](float hertz) {
    spring->setFrequency(hertz);
    Step(150);
    return 1.0f - (1.0f - ball->position().y);  // how far below the rest point it hangs
  };
  const float stiff = sag(5.0f);
  const float soft = sag(1.0f);
  // Weight pulls the soft spring further: sag = g / (2 pi f)^2.
  EXPECT_NEAR(stiff, -9.81f / std::pow(2.0f * Mathf::PI * 5.0f, 2.0f), 0.01f);
  EXPECT_NEAR(soft, -9.81f / std::pow(2.0f * Mathf::PI * 1.0f, 2.0f), 0.03f);
  spring->setFrequency(0.0f);  // a rigid rod
  Step(100);
  EXPECT_NEAR(ball->position().y, 0.0f, 0.01f);
}

// A copy of a fighter that follows the network is moved kinematically with its springs in place:
// between two bodies without mass the spring must stay finite, not turn the bodies' velocities NaN.
TEST_F(JointTest, ASpringBetweenTwoKinematicBodiesStaysFinite) {
  Rigidbody2D* a = MakeBox({0.0f, 0.0f}, {0.5f, 0.5f}, "A");
  Rigidbody2D* b = MakeBox({1.0f, 0.0f}, {0.5f, 0.5f}, "B");
  auto* spring = b->gameObject()->AddComponent<SpringJoint2D>();
  spring->setConnectedBody(a);
  spring->setFrequency(3.0f);
  Step(5);
  a->setBodyType(RigidbodyType2D::Kinematic);
  b->setBodyType(RigidbodyType2D::Kinematic);
  a->setVelocity({1.0f, 0.0f});
  b->setVelocity({0.0f, 1.0f});
  const float startY = b->position().y;
  Step(30);
  EXPECT_TRUE(std::isfinite(b->velocity().x) && std::isfinite(b->velocity().y));
  EXPECT_TRUE(std::isfinite(b->angularVelocity()));
  EXPECT_NEAR(b->position().y - startY, 0.6f, 0.05f);  // it kept its own velocity: 30 frames of 1 m/s
}

TEST_F(JointTest, DistanceJointKeepsItsDistanceAndARopeOnlyItsMaximum) {
  GameObject* post = MakeGround({0.0f, 5.0f}, {0.2f, 0.2f}, "Post");
  post->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
  Rigidbody2D* ball = MakeBall({2.0f, 5.0f}, 0.2f);
  auto* link = ball->gameObject()->AddComponent<DistanceJoint2D>();
  link->setConnectedBody(post->GetComponent<Rigidbody2D>());
  Step();
  EXPECT_NEAR(link->distance(), 2.0f, 1e-4f);  // worked out from the start
  for (int i = 0; i < 100; ++i) {
    Step();
    ASSERT_NEAR(Vector2::Distance(ball->position(), {0.0f, 5.0f}), 2.0f, 0.02f);
  }
  // As a rope it lets the ball come closer.
  link->setMaxDistanceOnly(true);
  ball->setPosition({0.5f, 5.0f});
  ball->setVelocity({});
  ball->setGravityScale(0.0f);
  Step(20);
  EXPECT_NEAR(Vector2::Distance(ball->position(), {0.0f, 5.0f}), 0.5f, 0.02f);
  ball->setVelocity({10.0f, 0.0f});
  Step(20);
  EXPECT_LE(Vector2::Distance(ball->position(), {0.0f, 5.0f}), 2.02f);
}

TEST_F(JointTest, JointBreaksWhenOverstrained) {
  Rigidbody2D* heavy = MakeBox({1.0f, 0.0f}, {2.0f, 0.2f}, "Heavy");
  heavy->setMass(10.0f);
  auto* hinge = heavy->gameObject()->AddComponent<HingeJoint2D>();
  hinge->setAnchor({-1.0f, 0.0f});
  hinge->setBreakForce(500.0f);  // holds the weight (~98 N) but not a blow
  Step(20);
  EXPECT_TRUE(hinge->enabled());
  EXPECT_TRUE(hinge->isActive());
  heavy->AddForce({0.0f, -2000.0f}, ForceMode2D::Impulse);
  Step();
  EXPECT_FALSE(hinge->enabled());
  EXPECT_FALSE(hinge->isActive());
  Step(20);
  EXPECT_LT(heavy->position().y, -1.0f);  // falls free
}

// A joint's limits may be set, taken back or carried over a switch-off while it is in the world:
// each heavy bar hangs on its hinge and is then struck.
TEST_F(JointTest, BreakLimitsChangedInTheWorldAreHeeded) {
  struct Case {
    const char* name;
    std::function<void(HingeJoint2D&)> change;
    bool breaks;
  };
  const Case cases[] = {
      {"a force limit", [](HingeJoint2D& h) { h.setBreakForce(500.0f); }, true},
      {"a limit taken back",
       [](HingeJoint2D& h) {
         h.setBreakForce(500.0f);
         h.setBreakForce(INFINITY);
       },
       false},
      {"a limit kept over a switch-off",
       [](HingeJoint2D& h) {
         h.setBreakForce(500.0f);
         h.setEnabled(false);
         h.setEnabled(true);
       },
       true},
      {"no limit", [](HingeJoint2D&) {}, false},
  };
  std::vector<std::pair<HingeJoint2D*, Rigidbody2D*>> bars;
  float x = 0.0f;
  for (const Case& c : cases) {
    Rigidbody2D* heavy = MakeBox({x + 1.0f, 0.0f}, {2.0f, 0.2f}, c.name);
    heavy->setMass(10.0f);
    auto* hinge = heavy->gameObject()->AddComponent<HingeJoint2D>();
    hinge->setAnchor({-1.0f, 0.0f});
    c.change(*hinge);
    bars.push_back({hinge, heavy});
    x += 10.0f;
  }
  Step(20);
  for (auto& [hinge, heavy] : bars) heavy->AddForce({0.0f, -2000.0f}, ForceMode2D::Impulse);
  Step();
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(bars[i].first->enabled(), !cases[i].breaks);
    EXPECT_EQ(bars[i].first->isActive(), !cases[i].breaks);
  }
}

TEST_F(JointTest, JointBetweenTwoBodiesWaitsForBothAndForAGoneBody) {
  Rigidbody2D* a = MakeBall({0.0f, 2.0f}, 0.2f, "A");
  a->setBodyType(RigidbodyType2D::Static);
  Rigidbody2D* b = MakeBall({1.0f, 2.0f}, 0.2f, "B");
  auto* hinge = b->gameObject()->AddComponent<HingeJoint2D>();
  hinge->setConnectedBody(a);
  Step();
  EXPECT_TRUE(hinge->isActive());
  EXPECT_FLOAT_EQ(hinge->referenceAngle(), 0.0f);
  a->gameObject()->SetActive(false);  // the connected body goes: the joint waits
  EXPECT_FALSE(hinge->isActive());
  a->gameObject()->SetActive(true);
  Step();
  EXPECT_TRUE(hinge->isActive());
  Object::DestroyImmediate(a->gameObject());
  Step(30);
  EXPECT_FALSE(hinge->isActive());
  EXPECT_GT(Vector2::Distance(b->position(), {0.0f, 2.0f}), 1.5f);  // no longer held
}

TEST_F(JointTest, JointToItsOwnBodyIsRefused) {
  Rigidbody2D* a = MakeBall({0.0f, 2.0f}, 0.2f, "A");
  auto* hinge = a->gameObject()->AddComponent<HingeJoint2D>();
  LogCapture log;
  hinge->setConnectedBody(a);
  Step();
  EXPECT_FALSE(hinge->isActive());
  EXPECT_TRUE(log.Contains("its own body"));
}

TEST_F(JointTest, MirroredHingeKeepsItsPose) {
  // A forearm 30 degrees down from its upper arm, both under a fighter that turns to face left.
  world->setGravity({0.0f, 0.0f});
  GameObject* fighter = GameObject::Create("Fighter");
  GameObject* upper = GameObject::Create("Upper", fighter->transform());
  upper->AddComponent<Rigidbody2D>();
  upper->AddComponent<BoxCollider2D>()->setSize({1.0f, 0.2f});
  GameObject* fore = GameObject::Create("Fore", fighter->transform());
  fore->transform()->setLocalPosition({1.0f, 0.0f});
  fore->transform()->setLocalRotation(-30.0f);
  fore->AddComponent<Rigidbody2D>();
  fore->AddComponent<BoxCollider2D>()->setSize({1.0f, 0.2f});
  auto* elbow = fore->AddComponent<HingeJoint2D>();
  elbow->setConnectedBody(upper->GetComponent<Rigidbody2D>());
  elbow->setAnchor({-0.5f, 0.0f});
  elbow->setLimits({-5.0f, 5.0f});
  elbow->setUseLimits(true);
  Step(5);
  EXPECT_NEAR(elbow->referenceAngle(), 30.0f, 1e-3f);  // connected minus own
  EXPECT_NEAR(elbow->jointAngle(), 0.0f, 0.1f);

  fighter->transform()->setLocalScale({-1.0f, 1.0f});
  Step(20);
  EXPECT_NEAR(elbow->referenceAngle(), -30.0f, 1e-3f);
  EXPECT_NEAR(elbow->jointAngle(), 0.0f, 0.5f);
  EXPECT_NEAR(fore->transform()->rotation(), 30.0f, 0.5f);  // the mirrored pose, held
  EXPECT_NEAR(fore->transform()->position().x, -1.0f, 0.02f);
  // The shapes are mirrored too: the forearm's box now lies at x = -1.
  EXPECT_EQ(Physics2D::OverlapPoint({-1.0f, 0.0f}), fore->GetComponent<Collider2D>());
}

}  // namespace
}  // namespace physics_test
