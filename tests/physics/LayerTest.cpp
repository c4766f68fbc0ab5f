// The layer collision matrix, ignored collider pairs and layer masks of queries.
#include "PhysicsFixture.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {
namespace {

constexpr int kBody = 8;
constexpr int kBullet = 9;

class LayerTest : public PhysicsFixture {};

// A box on layer 8 dropped on ground of layer 9, under some rule.
struct FilterCase {
  // Becomes part of the generated test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  // Runs once, after both objects have their layers and before the first step, so it governs the
  // contact from the start.
  std::function<void(PhysicsWorld*, Collider2D* box, Collider2D* ground)> rule;
  bool collides;
};

class FilterTest : public LayerTest, public ::testing::WithParamInterface<FilterCase> {};

// The box either lands and rests with its centre at 0.5, or falls through. Sixty steps are 1.2 s,
// enough for a free fall of about 7 m, so the check for y below -2 has ample room.
TEST_P(FilterTest, MatrixAndPairIgnoresDecideContacts) {
  GameObject* ground = MakeGround();
  ground->setLayer(kBullet);
  // The recorder sits on the ground, so its events carry the name of the other object, "Box".
  ContactRecorder* log = Record(ground);
  Rigidbody2D* box = MakeBox({0.0f, 1.0f});
  box->gameObject()->setLayer(kBody);
  GetParam().rule(world, box->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>());
  Step(60);
  if (GetParam().collides) {
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->Sequence("Box"), "CollisionEnter CollisionStay*");
  } else {
    EXPECT_LT(box->position().y, -2.0f);
    EXPECT_TRUE(log->events.empty());
  }
}

// Some rules give the pair as 9, 8 instead of 8, 9, since the order must not matter. Ignoring
// layer 8 against itself must leave the pair 8 and 9 colliding.
INSTANTIATE_TEST_SUITE_P(
    Rules, FilterTest,
    ::testing::Values(
        FilterCase{"NoRule", [](PhysicsWorld*, Collider2D*, Collider2D*) {}, true},
        FilterCase{"LayersIgnored",
                   [](PhysicsWorld*, Collider2D*, Collider2D*) { Physics2D::IgnoreLayerCollision(kBody, kBullet); },
                   false},
        FilterCase{"LayersIgnoredOtherWayRound",
                   [](PhysicsWorld*, Collider2D*, Collider2D*) { Physics2D::IgnoreLayerCollision(kBullet, kBody); },
                   false},
        FilterCase{"OtherLayersIgnored",
                   [](PhysicsWorld*, Collider2D*, Collider2D*) { Physics2D::IgnoreLayerCollision(kBody, kBody); },
                   true},
        FilterCase{"LayersIgnoredThenRestored",
                   [](PhysicsWorld*, Collider2D*, Collider2D*) {
                     Physics2D::IgnoreLayerCollision(kBody, kBullet);
                     Physics2D::IgnoreLayerCollision(kBody, kBullet, false);
                   },
                   true},
        FilterCase{"PairIgnored", [](PhysicsWorld*, Collider2D* a, Collider2D* b) { Physics2D::IgnoreCollision(a, b); },
                   false},
        FilterCase{"PairIgnoredThenRestored",
                   [](PhysicsWorld*, Collider2D* a, Collider2D* b) {
                     // Ignored as (b, a) but restored as (a, b): both calls must reach the same
                     // entry.
                     Physics2D::IgnoreCollision(b, a);
                     Physics2D::IgnoreCollision(a, b, false);
                   },
                   true},
        FilterCase{"SettingsFromData",
                   [](PhysicsWorld* w, Collider2D*, Collider2D*) {
                     PhysicsSettings s;
                     // A failed ASSERT returns from this lambda only; the test body goes on and
                     // then fails on its contact checks as well.
                     ASSERT_TRUE(PhysicsSettings::FromJsonText(R"({"ignoredLayerPairs": [[9, 8]]})", s));
                     w->ApplySettings(s);
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, IgnoreStateIsReported) {
  Collider2D* a = MakeBox({0.0f, 0.0f})->GetComponent<Collider2D>();
  Collider2D* b = MakeBox({3.0f, 0.0f})->GetComponent<Collider2D>();
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 4));
  Physics2D::IgnoreLayerCollision(3, 4);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(4, 3));
  // Ignoring 3 against 4 must not spill over to 3 against itself.
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 3));
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(a, b));
  Physics2D::IgnoreCollision(a, b);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(b, a));
  LogCapture log;
  Physics2D::IgnoreLayerCollision(40, 1);  // out of range: refused with a log line
  EXPECT_TRUE(log.Contains("0..31"));
}

TEST_F(LayerTest, ChangingALayerWhileTouchingEndsTheContact) {
  ContactRecorder* log = Record(MakeGround());
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  // Both objects are still on layer 0, so this rule does nothing until the box moves to layer 9
  // below.
  Physics2D::IgnoreLayerCollision(0, kBullet);
  Step(10);
  // Stops the test here if no contact was made, because the exit expected later would then prove
  // nothing.
  ASSERT_EQ(log->Sequence("Box"), "CollisionEnter CollisionStay*");
  box->gameObject()->setLayer(kBullet);
  Step(30);
  EXPECT_EQ(log->Sequence("Box"), "CollisionEnter CollisionStay* CollisionExit");
  // The box rested at 0.5. Thirty steps of falling, 0.6 s, take it about 1.8 m down, well past
  // this mark.
  EXPECT_LT(box->position().y, -0.5f);
}

TEST_F(LayerTest, IgnoringAPairWhileTouchingEndsTheContact) {
  GameObject* ground = MakeGround();
  ContactRecorder* log = Record(ground);
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  Step(10);
  // Unlike a layer change, this touches neither object's own settings; the contact already running
  // must still end with an exit event.
  Physics2D::IgnoreCollision(box->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>());
  Step(30);
  EXPECT_EQ(log->Sequence("Box"), "CollisionEnter CollisionStay* CollisionExit");
  EXPECT_LT(box->position().y, -0.5f);
}

TEST_F(LayerTest, APairLetMeetAgainWhileOverlappingTouches) {
  // A box floating still half inside the ground: it never leaves its broad-phase box, so only the
  // pair being looked at again can bring the contact.
  GameObject* ground = MakeGround();
  ContactRecorder* log = Record(ground);
  Rigidbody2D* box = MakeBox({0.0f, 0.2f});
  // Without gravity the box stays where it is, its bottom at -0.3 and so 0.3 below the ground's
  // top, for as long as the pair is ignored.
  box->setGravityScale(0.0f);
  Collider2D* a = box->GetComponent<Collider2D>();
  Collider2D* b = ground->GetComponent<Collider2D>();
  Physics2D::IgnoreCollision(a, b);
  Step(10);
  ASSERT_TRUE(log->events.empty());
  Physics2D::IgnoreCollision(a, b, false);
  Step(2);
  EXPECT_EQ(log->Sequence("Box"), "CollisionEnter");
}

TEST_F(LayerTest, LayerNamesComeFromSettings) {
  PhysicsSettings s;
  ASSERT_TRUE(PhysicsSettings::FromJsonText(R"({"layerNames": {"8": "body", "9": "enemyBody", "40": "bad"}})", s));
  // Capturing starts after parsing, so the line about layer 40 must come from ApplySettings: the
  // text itself is accepted.
  LogCapture log;
  world->ApplySettings(s);
  EXPECT_TRUE(log.Contains("40"));
  EXPECT_EQ(LayerMask::NameToLayer("body"), 8);
  // Not among the names in the settings, so applying them must leave this one in place.
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("nothing"), -1);
  EXPECT_EQ(LayerMask::LayerToName(9), "enemyBody");
  EXPECT_EQ(LayerMask::LayerToName(33), "");
  EXPECT_EQ(LayerMask::GetMask("body", "enemyBody"), (1 << 8) | (1 << 9));
  // An unknown name adds no bit and is logged, while the known names still count.
  EXPECT_EQ(LayerMask::GetMask("body", "nothing"), 1 << 8);
  EXPECT_TRUE(log.Contains("nothing"));
  EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask("enemyBody"), 9));
  // The mask -1 has all 32 bits set, yet layer 32 is outside 0..31 and must be answered with
  // false. Shifting a 32-bit value by 32 would be undefined.
  EXPECT_FALSE(LayerMask::Contains(-1, 32));
}

TEST_F(LayerTest, MasksInDataAreBitsOrLayerNames) {
  world->SetLayerName(8, "body");
  // Lets a RecordError pass through to the caller, which the EXPECT_THROW checks below rely on.
  auto read = [](const char* text) {
    LayerMask m;
    JsonField<LayerMask>::Read(nlohmann::ordered_json::parse(text), m, "mask");
    return m.value;
  };
  // 768 is 256 + 512, the bits of layers 8 and 9.
  EXPECT_EQ(read("768"), 768);
  // 4294967295 is 2^32 - 1, all 32 bits set, which reads as -1 in a signed int. One more, as tried
  // below, no longer fits into 32 bits and is refused.
  EXPECT_EQ(read("4294967295"), -1);
  EXPECT_EQ(read(R"(["body", "Default"])"), (1 << 8) | 1);
  EXPECT_THROW(read(R"(["nobody"])"), RecordError);
  EXPECT_THROW(read("4294967296"), RecordError);
  EXPECT_THROW(read(R"({"bits": 3})"), RecordError);
}

// Bad input is handled in two stages. Broken JSON, a wrong type or a top level that is not an
// object makes FromJsonText return false; numbers out of range are parsed and only put right by
// ApplySettings, as 0 iterations become 1 and 1000 become 100.
TEST_F(LayerTest, BadSettingsAreRefusedAndFixed) {
  PhysicsSettings s;
  std::string error;
  EXPECT_FALSE(PhysicsSettings::FromJsonText("{ nope", s, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(PhysicsSettings::FromJsonText(R"({"velocityIterations": "many"})", s, &error));
  EXPECT_NE(error.find("velocityIterations"), std::string::npos);
  EXPECT_FALSE(PhysicsSettings::FromJsonText("[1, 2]", s, &error));

  ASSERT_TRUE(PhysicsSettings::FromJsonText(
      R"({"gravity": [0, -20], "velocityIterations": 0, "positionIterations": 1000, "ignoredLayerPairs": [[1], [1, 99]]})",
      s));
  LogCapture log;
  world->ApplySettings(s);
  EXPECT_EQ(world->velocityIterations(), 1);
  EXPECT_EQ(world->positionIterations(), 100);
  EXPECT_FLOAT_EQ(Physics2D::gravity().y, -20.0f);
  // Four entries are bad, two iteration counts and two layer pairs; at least three log lines are
  // required.
  EXPECT_GE(log.count(), 3);
  EXPECT_FALSE(world->LoadSettings("no/such/settings.json"));
}

}  // namespace
}  // namespace physics_test
