// Physics components described as data: registered names, designer fields, references.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/RegisterPhysicsComponents.h"
#include "platform/physics/SpringJoint2D.h"

namespace physics_test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own template folder, named after the process id so that test processes
// running side by side do not overwrite each other's files. The destructor points Prefabs away
// from the folder before deleting it.
class DataTest : public PhysicsFixture {
 public:
  DataTest() {
    RegisterPhysicsComponents();
    dir = fs::temp_directory_path() / ("brawler-physics-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Prefabs::SetFolder(dir.string());
  }
  ~DataTest() override {
    Prefabs::SetFolder("");
    fs::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the cache is cleared. Without the clearing, a template loaded earlier under the same name
    // could be used again.
    std::ofstream(dir / (name + ".json")) << text;
    Prefabs::ClearCache();
  }
  fs::path dir;
};

// Both joints on Hand name "." as their connected body, which the test expects to resolve to the
// body of the parent, Arm. The hinge limits run from 90 down to -90, so min is above max.
const char* kArm = R"({
  "name": "Arm", "layer": 8,
  "components": [
    { "type": "Rigidbody2D", "mass": 2.5, "gravityScale": 0.5, "angularDrag": 1, "constraints": 4 },
    { "type": "CapsuleCollider2D", "size": [0.3, 1.2], "offset": [0, -0.5], "material": {"friction": 0.1, "bounciness": 0.3} }
  ],
  "children": [
    { "name": "Hand", "position": [0, -1.2],
      "components": [
        { "type": "Rigidbody2D", "bodyType": 0 },
        { "type": "CircleCollider2D", "radius": 0.15, "isTrigger": true },
        { "type": "HingeJoint2D", "connectedBody": ".", "useLimits": true, "limits": {"min": 90, "max": -90},
          "useMotor": true, "motor": {"motorSpeed": 45, "maxMotorTorque": 50} },
        { "type": "SpringJoint2D", "connectedBody": ".", "frequency": 3, "dampingRatio": 0.5, "autoConfigureDistance": false, "distance": 0.4 }
      ] }
  ]
})";

TEST_F(DataTest, TemplatesBuildBodiesCollidersAndJoints) {
  for (const char* name : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D", "PolygonCollider2D",
                           "EdgeCollider2D", "HingeJoint2D", "SpringJoint2D", "DistanceJoint2D", "BuoyancyEffector2D"})
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
  Write("Arm", kArm);
  GameObject* arm = Prefabs::Instantiate("Arm", {1.0f, 5.0f});
  ASSERT_NE(arm, nullptr);
  auto* rb = arm->GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
  EXPECT_TRUE(rb->freezeRotation());
  auto* capsule = arm->GetComponent<CapsuleCollider2D>();
  EXPECT_FLOAT_EQ(capsule->friction(), 0.1f);
  EXPECT_FLOAT_EQ(capsule->bounciness(), 0.3f);
  // The arm is placed at y = 5 and the collider's offset is -0.5, so the centre lies at 4.5.
  EXPECT_NEAR(capsule->bounds().center.y, 4.5f, 1e-3f);
  EXPECT_NEAR(capsule->bounds().size.y, 1.2f, 1e-3f);

  GameObject* hand = arm->transform()->Find("Hand")->gameObject();
  auto* hinge = hand->GetComponent<HingeJoint2D>();
  EXPECT_EQ(hinge->connectedBody(), rb);
  EXPECT_FLOAT_EQ(hinge->limits().min, 90.0f);  // reversed in the data, kept as given
  EXPECT_FLOAT_EQ(hinge->motor().motorSpeed, 45.0f);
  EXPECT_TRUE(hand->GetComponent<Collider2D>()->isTrigger());
  auto* spring = hand->GetComponent<SpringJoint2D>();
  EXPECT_FLOAT_EQ(spring->distance(), 0.4f);
  Step(10);
  EXPECT_TRUE(hinge->isActive());
  EXPECT_TRUE(spring->isActive());
  // The allowed range is -90 to 90 whichever way round the limits are given; the extra degree
  // leaves room for solver error.
  EXPECT_GE(hinge->jointAngle(), -91.0f);
  EXPECT_LE(hinge->jointAngle(), 91.0f);
}

TEST_F(DataTest, BadValuesInDataAreFixedOrRefusedWithALogLine) {
  // 1e39 is valid JSON but beyond the largest float, about 3.4e38. The bodyType of 7 is expected
  // to end up as Dynamic.
  Write("Broken", R"({
    "name": "Broken",
    "components": [
      { "type": "Rigidbody2D", "mass": -4, "drag": -1, "bodyType": 7 },
      { "type": "BoxCollider2D", "size": "big", "density": -2, "material": {"friction": -1} },
      { "type": "HingeJoint2D", "connectedBody": "Nowhere", "limits": {"min": 1e39} }
    ] })");
  // Capturing starts before Instantiate, so lines logged while the template is read count too.
  LogCapture log;
  GameObject* broken = Prefabs::Instantiate("Broken", {0.0f, 3.0f});
  Step(20);
  EXPECT_TRUE(log.Contains("size"));
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_TRUE(log.Contains("mass"));
  // A null result is accepted here, so the values are checked only when an object came back; the
  // log lines are required either way.
  if (broken) {
    auto* rb = broken->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_GT(rb->mass(), 0.0f);
    EXPECT_GE(rb->drag(), 0.0f);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    // The joint's reference did not resolve: like no connected body, it holds the body to the world.
    EXPECT_TRUE(broken->GetComponent<HingeJoint2D>()->isActive());
    // Twenty steps are 0.4 s, in which a free body would fall about 0.8 m, so staying at 3 shows
    // that the hinge holds.
    EXPECT_NEAR(rb->position().y, 3.0f, 0.01f);
  }
}

}  // namespace
}  // namespace physics_test
