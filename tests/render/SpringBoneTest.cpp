// Hanging chains: they keep their lengths, sag under gravity as much as their stiffness lets them,
// follow their parent, swap sides when the stiffness force is negated at run time or the figure is
// mirrored, stay sane under absurd settings, and come from data.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpringBone.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A figure with a tail of three joints sticking out to the right, one unit apart:
// Figure / Tail (the root joint, at the figure's origin) / T1 (1, 0) / T2 (1, 0) / T3 (1, 0).
class SpringBoneTest : public ::testing::Test {
 protected:
  void Build(float stiffness, Vector2 gravity, float drag = 6.0f) {
    figure = GameObject::Create("Figure");
    GameObject* root = GameObject::Create("Tail", figure->transform());
    Transform* before = root->transform();
    for (const char* name : {"T1", "T2", "T3"}) {
      GameObject* joint = GameObject::Create(name, before);
      joint->transform()->setLocalPosition({1, 0});
      before = joint->transform();
    }
    tip = before;
    chain = root->AddComponent<SpringBone>();
    chain->setStiffnessForce(stiffness);
    chain->setGravity(gravity);
    chain->setDragForce(drag);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
      engine.Frame(kFrame);
      ExpectLengthsKept();
    }
  }
  void ExpectLengthsKept() {
    Vector2 before = chain->transform()->position();
    for (int i = 0; i < chain->jointCount(); ++i) {
      const Vector2 at = chain->JointPosition(i);
      ASSERT_NEAR(Vector2::Distance(at, before), 1.0f, 1e-3f) << "joint " << i;
      before = at;
    }
  }
  /// How far the tip hangs below the tail's root.
  float Sag() const { return chain->transform()->position().y - tip->position().y; }

  Engine engine;
  GameObject* figure = nullptr;
  SpringBone* chain = nullptr;
  Transform* tip = nullptr;
};

TEST_F(SpringBoneTest, StifferChainsSagLessAndNoneBreaksItsLengths) {
  struct Case {
    float stiffness;
    float minSag, maxSag;
  };
  // Without stiffness the tail hangs straight down (sag 3); a stiff one barely droops.
  const Case cases[] = {{0, 2.9f, 3.01f}, {20, 0.3f, 2.5f}, {2000, 0.0f, 0.1f}};
  float previous = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE("stiffness " + std::to_string(c.stiffness));
    Build(c.stiffness, {0, -9.81f});
    Run(4.0f);
    EXPECT_GE(Sag(), c.minSag);
    EXPECT_LE(Sag(), c.maxSag);
    EXPECT_LT(Sag(), previous);
    previous = Sag();
    // The drawn transforms sit where the simulation put the joints.
    EXPECT_NEAR(Vector2::Distance(tip->position(), chain->JointPosition(2)), 0, 1e-3f);
    Object::DestroyImmediate(figure);
  }
}

TEST_F(SpringBoneTest, FollowsItsParentWithALagAndSettlesBack) {
  Build(200, {0, 0});
  Run(0.5f);
  EXPECT_NEAR(Vector2::Distance(tip->position(), {3, 0}), 0, 1e-3f);
  figure->transform()->setPosition({0, 2});
  Run(kFrame);
  EXPECT_LT(tip->position().y, 1.8f) << "the tip lags behind a sudden move";
  Run(3.0f);
  EXPECT_NEAR(Vector2::Distance(tip->position(), {3, 2}), 0, 0.02f);
  // Turning the figure turns the resting tail with it.
  figure->transform()->setRotation(90);
  Run(3.0f);
  EXPECT_NEAR(Vector2::Distance(tip->position(), {0, 5}), 0, 0.02f);
}

TEST_F(SpringBoneTest, TheStiffnessSignAndAMirroredFigureEachSwapTheSide) {
  struct Case {
    float scaleX;
    float stiffness;
    float tipX;
  };
  const Case cases[] = {{1, 300, 3}, {1, -300, -3}, {-1, 300, -3}, {-1, -300, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scaleX) + ", stiffness " + std::to_string(c.stiffness));
    Build(300, {0, -2});
    figure->transform()->setLocalScale({c.scaleX, 1});
    Run(1.0f);
    chain->setStiffnessForce(c.stiffness);  // changed at run time
    Run(4.0f);
    EXPECT_NEAR(tip->position().x, c.tipX, 0.1f);
    EXPECT_NEAR(tip->position().y, 0, 0.15f);
    Object::DestroyImmediate(figure);
  }
}

TEST_F(SpringBoneTest, AbsurdSettingsAndFramesStayFinite) {
  Build(1e9f, {0, -1e6f}, 0);
  for (float dt : {0.5f, 1e-6f, 0.0f, 2.0f, kFrame}) {
    engine.Frame(dt);
    for (int i = 0; i < chain->jointCount(); ++i) {
      ASSERT_TRUE(std::isfinite(chain->JointPosition(i).x) && std::isfinite(chain->JointPosition(i).y));
    }
    ExpectLengthsKept();
  }
  chain->setStiffnessForce(std::nanf(""));
  EXPECT_FLOAT_EQ(chain->stiffnessForce(), 1e9f) << "a stiffness that is not a number is refused";
  chain->setDragForce(-5);
  EXPECT_FLOAT_EQ(chain->dragForce(), 0);
  // Carried far off in one frame, the chain starts over at its rest pose instead of whipping.
  chain->setStiffnessForce(50);
  figure->transform()->setPosition({1000, 0});
  engine.Frame(kFrame);
  EXPECT_NEAR(Vector2::Distance(chain->JointPosition(0), {1001, 0}), 0, 0.2f);
}

TEST_F(SpringBoneTest, ABrokenChainOfBonesEndsAtTheBreak) {
  Build(100, {0, -9.81f});
  GameObject* stray = GameObject::Create("Stray");
  chain->bones = {chain->transform()->Find("T1"), stray->transform()};
  LogCapture log;
  engine.Frame(kFrame);
  EXPECT_EQ(chain->jointCount(), 1);
  EXPECT_TRUE(log.Contains("not a child of the joint before it"));
  // A joint destroyed under a running chain stops it without harm.
  Object::DestroyImmediate(chain->transform()->Find("T1")->gameObject());
  engine.Frame(kFrame);
  EXPECT_EQ(chain->jointCount(), 0);
}

TEST_F(SpringBoneTest, FromData) {
  RegisterRenderComponents();
  LoadContext ctx("test");
  GameObject* root = TemplateLoader::BuildObject(nlohmann::ordered_json::parse(R"({ "name": "Figure", "children": [
      { "name": "Tail", "components": [ { "type": "SpringBone", "stiffnessForce": -250, "dragForce": 3,
                                           "gravity": [0, -1], "bones": ["Tail/A", "Tail/A/B"] } ],
        "children": [ { "name": "A", "position": [0.5, 0], "children": [ { "name": "B", "position": [0.5, 0] } ] } ] } ] })"),
                                                 nullptr, ctx, "test");
  ASSERT_NE(root, nullptr);
  ctx.SetTemplateRoot(root);
  ctx.ResolveAll();
  engine.FinishLoading(root);
  auto* fromData = root->GetComponentInChildren<SpringBone>();
  ASSERT_NE(fromData, nullptr);
  EXPECT_FLOAT_EQ(fromData->stiffnessForce(), -250);
  EXPECT_FLOAT_EQ(fromData->dragForce(), 3);
  EXPECT_EQ(fromData->gravity(), (Vector2{0, -1}));
  for (int i = 0; i < 240; ++i) engine.Frame(kFrame);
  EXPECT_EQ(fromData->jointCount(), 2);
  EXPECT_NEAR(fromData->JointPosition(1).x, -1.0f, 0.05f) << "a negative stiffness rests on the other side";
}

}  // namespace
}  // namespace engine
