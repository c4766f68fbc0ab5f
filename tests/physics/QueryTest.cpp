// Raycasts and overlaps: masks, triggers and what a hit tells.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Along the x axis from the origin: a box on the "Ignore Raycast" layer at x = 1, a solid box on
// layer 8 at x = 3, a trigger on layer 9 at x = 5 and a solid box on layer 0 at x = 7 (all 1 m wide).
class QueryTest : public PhysicsFixture {
 public:
  // Each box spans half a metre either side of its centre, so the near faces lie at x = 0.5, 2.5,
  // 4.5 and 6.5, with 1 m gaps between boxes. The distances and radii in the cases below follow
  // from these edges, so moving a box here changes them too.
  QueryTest() {
    Place("Hidden", 1.0f, 2, false);
    solid8 = Place("Solid8", 3.0f, 8, false);
    Place("Trigger9", 5.0f, 9, true);
    Place("Solid0", 7.0f, 0, false);
  }
  // MakeGround gives the box no Rigidbody2D, which is why the ray cases expect a null rigidbody in
  // the hit. Layer and trigger flag are set once the collider exists, and the tests query with no
  // step in between.
  GameObject* Place(const std::string& name, float x, int layer, bool trigger) {
    GameObject* go = MakeGround({x, 0.0f}, {1.0f, 1.0f}, name);
    go->setLayer(layer);
    go->GetComponent<Collider2D>()->setIsTrigger(trigger);
    return go;
  }
  // Kept so that the layer-change test can move this one box between layers.
  GameObject* solid8 = nullptr;
  // A miss becomes the text "none", so hits and misses go through the same string comparison.
  static std::string NameOf(const Collider2D* c) { return c ? c->gameObject()->name() : "none"; }
  /// Names in alphabetical order (overlaps come in no particular order).
  static std::vector<std::string> Names(const std::vector<Collider2D*>& list) {
    std::vector<std::string> out;
    for (const Collider2D* c : list) out.push_back(NameOf(c));
    // Expected lists must be written in this sorted order, for example "Solid0" before "Solid8",
    // although Solid8 is nearer the origin.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The rays start at the origin, so expectedX serves as both the hit point's x and the distance. It
// goes unread when expected is "none".
struct RayCase {
  const char* name;
  int mask;
  bool hitTriggers;
  const char* expected;
  float expectedX;
};

class RayTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTest, RaycastRespectsMaskAndTriggers) {
  const RayCase& c = GetParam();
  Physics2D::setQueriesHitTriggers(c.hitTriggers);
  // The direction has length 2 on purpose: the length must not scale the result. For Solid8 the
  // distance stays 2.5 and the fraction is 2.5 / 20 = 0.125.
  RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 20.0f, c.mask);
  EXPECT_EQ(NameOf(hit.collider), c.expected);
  // A miss ends here, after its "none" has been compared; the checks below would follow a null
  // collider.
  if (!hit) return;
  EXPECT_NEAR(hit.point.x, c.expectedX, 1e-3f);
  EXPECT_NEAR(hit.distance, c.expectedX, 1e-3f);
  EXPECT_NEAR(hit.fraction, c.expectedX / 20.0f, 1e-4f);
  // A ray going towards +x enters through the left face, whose normal points back at the origin.
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit.transform, hit.collider->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
}

constexpr int kAll = Physics2D::AllLayers;
constexpr int kDefault = Physics2D::DefaultRaycastLayers;

// The cases peel the row from the front. The default mask drops Hidden, so the ray reaches 2.5;
// clearing bit 8 drops Solid8 and gives 4.5; turning triggers off drops Trigger9 and gives 6.5.
// With layer 9 alone and triggers off, the one collider the mask admits is filtered as well.
INSTANTIATE_TEST_SUITE_P(Rays, RayTest,
                         ::testing::Values(RayCase{"AllLayers", kAll, true, "Hidden", 0.5f},
                                           RayCase{"DefaultSkipsIgnoreRaycast", kDefault, true, "Solid8", 2.5f},
                                           RayCase{"MaskWithoutLayer8", kDefault & ~(1 << 8), true, "Trigger9", 4.5f},
                                           RayCase{"TriggersOff", kDefault & ~(1 << 8), false, "Solid0", 6.5f},
                                           RayCase{"OnlyTriggerLayerTriggersOff", 1 << 9, false, "none", 0.0f},
                                           RayCase{"NoLayers", 0, true, "none", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Solid8's near face is at 2.5, so 2.4 falls short and 2.6 reaches it. The default mask matters:
// with all layers, Hidden at 0.5 would be hit by both.
TEST_F(QueryTest, RayStopsAtItsLength) {
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 2.4f, kDefault));
  EXPECT_TRUE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 2.6f, kDefault));
  EXPECT_EQ(NameOf(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}).collider), "Solid8");  // endless
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
  // A capsule has three shapes but counts once.
  GameObject* capsule = GameObject::Create("Capsule");
  capsule->transform()->setPosition({9.0f, 0.0f});
  capsule->AddComponent<CapsuleCollider2D>()->setSize({2.0f, 1.0f});
  // Lying along x, the 2 m capsule runs from x = 8 to x = 10, so a ray at y = 0 meets its tip at
  // distance 8, the last distance checked below.
  capsule->GetComponent<CapsuleCollider2D>()->setDirection(CapsuleDirection2D::Horizontal);
  // An assertion rather than an expectation, because listing the capsule once proves something
  // only if it really has several shapes.
  ASSERT_EQ(capsule->GetComponent<Collider2D>()->shapeCount(), 3);
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const RaycastHit2D& h : Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, kAll)) {
    names.push_back(NameOf(h.collider));
    distances.push_back(h.distance);
  }
  EXPECT_THAT(names, ElementsAre("Hidden", "Solid8", "Trigger9", "Solid0", "Capsule"));
  EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
  EXPECT_NEAR(distances.back(), 8.0f, 1e-3f);
  // The list query has to obey the trigger switch as well: layer 9 holds nothing but the trigger.
  Physics2D::setQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, 1 << 9).size(), 0u);
}

// The origin is the centre of Solid8. The ray leaves that box without reporting it and goes on to
// Trigger9, which also shows that queries hit triggers unless told otherwise.
TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
  EXPECT_EQ(NameOf(Physics2D::Raycast({3.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, kDefault).collider), "Trigger9");
}

// All layers are in the mask and triggers count, so filtering can't explain a miss. A zero
// direction can't be normalized, and an infinite one turns into NaN when divided by its length;
// zero, negative and NaN lengths, like a NaN origin, must give no hit either.
TEST_F(QueryTest, UnusableRaysFindNothing) {
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 20.0f, kAll));
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f, kAll));
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, -5.0f, kAll));
  EXPECT_FALSE(Physics2D::Raycast({NAN, 0.0f}, {1.0f, 0.0f}, 20.0f, kAll));
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {INFINITY, 0.0f}, 20.0f, kAll));
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, NAN, kAll));
}

// The query is stored as a function because the case values are built when the suite is
// instantiated, before a fixture has made a world. It must not run until the test body does.
struct OverlapCase {
  const char* name;
  std::function<std::vector<Collider2D*>()> query;
  bool hitTriggers;
  std::vector<std::string> expected;
};

class OverlapTest : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, OverlapsRespectMaskAndTriggers) {
  // The switch has to be set before query() runs, since the stored call carries no trigger setting
  // of its own.
  Physics2D::setQueriesHitTriggers(GetParam().hitTriggers);
  EXPECT_EQ(Names(GetParam().query()), GetParam().expected);
}

// Wraps a single-result query so that it fits the list comparison: null becomes an empty list, not
// a list holding "none".
std::vector<Collider2D*> One(Collider2D* c) { return c ? std::vector<Collider2D*>{c} : std::vector<Collider2D*>{}; }

INSTANTIATE_TEST_SUITE_P(
    Overlaps, OverlapTest,
    ::testing::Values(OverlapCase{"CircleOnTrigger",
                                  [] {
                                    return Physics2D::OverlapCircleAll({5.0f, 0.0f}, 0.2f, kAll);
                                  },
                                  true,
                                  {"Trigger9"}},
                      OverlapCase{"CircleTriggersOff",
                                  [] {
                                    return Physics2D::OverlapCircleAll({5.0f, 0.0f}, 0.2f, kAll);
                                  },
                                  false,
                                  {}},
                      OverlapCase{"CircleTouchingTwo",
                                  [] {
                                    // The circle covers x = 3.4 to 4.6 and so reaches 0.1 m into
                                    // the boxes on either side, whose faces are at 3.5 and 4.5.
                                    return Physics2D::OverlapCircleAll({4.0f, 0.0f}, 0.6f, kDefault);
                                  },
                                  true,
                                  {"Solid8", "Trigger9"}},
                      OverlapCase{"CircleMasked",
                                  [] {
                                    return Physics2D::OverlapCircleAll({4.0f, 0.0f}, 0.6f, 1 << 9);
                                  },
                                  true,
                                  {"Trigger9"}},
                      OverlapCase{"CircleInTheGap",
                                  [] {
                                    // With radius 0.4 the circle covers 3.6 to 4.4 and stays 0.1 m
                                    // clear of both neighbours, even with every layer allowed.
                                    return Physics2D::OverlapCircleAll({4.0f, 0.0f}, 0.4f, kAll);
                                  },
                                  true,
                                  {}},
                      OverlapCase{"CircleFirst",
                                  [] {
                                    // A single-result query may pick any overlap, so the circle is
                                    // kept small enough to lie wholly within one box.
                                    return One(Physics2D::OverlapCircle({3.0f, 0.0f}, 0.1f, kAll));
                                  },
                                  true,
                                  {"Solid8"}},
                      OverlapCase{"BoxAcrossAll",
                                  [] {
                                    // Sizes are full extents: 7 m around x = 4 covers 0.5 to 7.5,
                                    // which takes in all four boxes.
                                    return Physics2D::OverlapBoxAll({4.0f, 0.0f}, {7.0f, 0.2f}, 0.0f, kAll);
                                  },
                                  true,
                                  {"Hidden", "Solid0", "Solid8", "Trigger9"}},
                      OverlapCase{"BoxDefaultLayers",
                                  [] {
                                    // Two filters act at once: the mask removes Hidden and the
                                    // switch removes Trigger9.
                                    return Physics2D::OverlapBoxAll({4.0f, 0.0f}, {7.0f, 0.2f}, 0.0f, kDefault);
                                  },
                                  false,
                                  {"Solid0", "Solid8"}},
                      OverlapCase{"BoxTurnedMissesAll",
                                  [] {
                                    // At angle 0 the strip covers y = 1.9 to 2.1, well above the
                                    // box tops at 0.5.
                                    return Physics2D::OverlapBoxAll({4.0f, 2.0f}, {7.0f, 0.2f}, 0.0f, kAll);
                                  },
                                  true,
                                  {}},
                      OverlapCase{"BoxTurnedUpright",
                                  [] {
                                    // The angle is in degrees. Turned by 90, the 5 m side stands
                                    // upright and covers y = -0.5 to 4.5 at x = 2.9 to 3.1,
                                    // reaching down into Solid8; unturned it would pass above.
                                    return One(Physics2D::OverlapBox({3.0f, 2.0f}, {5.0f, 0.2f}, 90.0f, kAll));
                                  },
                                  true,
                                  {"Solid8"}},
                      OverlapCase{"PointInside",
                                  [] {
                                    return One(Physics2D::OverlapPoint({7.2f, 0.3f}, kAll));
                                  },
                                  true,
                                  {"Solid0"}},
                      OverlapCase{"PointMasked",
                                  [] {
                                    // The point lies inside Solid0, but that box is on layer 0 and
                                    // the mask admits layer 8 alone.
                                    return One(Physics2D::OverlapPoint({7.2f, 0.3f}, 1 << 8));
                                  },
                                  true,
                                  {}},
                      OverlapCase{"PointInTrigger",
                                  [] {
                                    return One(Physics2D::OverlapPoint({5.0f, 0.0f}, kAll));
                                  },
                                  true,
                                  {"Trigger9"}},
                      OverlapCase{"PointTriggersOff",
                                  [] {
                                    return One(Physics2D::OverlapPoint({5.0f, 0.0f}, kAll));
                                  },
                                  false,
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, NonAllocOverlapFillsAtMostItsArray) {
  std::array<Collider2D*, 2> results{};
  // The circle covers x = 0 to 8 and touches all four boxes, twice what the array holds. The
  // return value is the number written, not the number found. Which two are written is left open,
  // so the test asks only that they differ.
  int n = Physics2D::OverlapCircleNonAlloc({4.0f, 0.0f}, 4.0f, results, kAll);
  EXPECT_EQ(n, 2);
  EXPECT_NE(results[0], results[1]);
  std::array<Collider2D*, 8> more{};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({4.0f, 0.0f}, 4.0f, more, kAll), 4);
  // An empty span is valid input and yields 0.
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({4.0f, 0.0f}, 4.0f, std::span<Collider2D*>{}, kAll), 0);
}

// No step runs in this test, so each query must pick up the change just before it. The objects sit
// at y = 5 and y = 8, clear of the row on the x axis.
TEST_F(QueryTest, QueriesSeeCollidersMadeThisFrameAndForgetRemovedOnes) {
  GameObject* fresh = MakeGround({0.0f, 5.0f}, {1.0f, 1.0f}, "Fresh");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.0f, 5.0f})), "Fresh");
  fresh->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 5.0f}), nullptr);
  fresh->SetActive(true);
  Rigidbody2D* ball = MakeBall({0.0f, 8.0f});
  ball->setSimulated(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 8.0f}), nullptr);
  ball->setSimulated(true);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.0f, 8.0f})), "Ball");
  // Going down from y = 12, the ray meets the ball's top at 8.5 before Fresh's top at 5.5. The
  // ball has not fallen, as no frame has run.
  RaycastHit2D hit = Physics2D::Raycast({0.0f, 12.0f}, {0.0f, -1.0f});
  EXPECT_EQ(hit.rigidbody, ball);
}

TEST_F(QueryTest, QueriesSeeALayerChangeAtOnce) {
  // No step between a change and the queries after it: each query filters by the layer the object
  // is on now, also after earlier queries read the one before.
  int before = 8;
  // Layer 31 tests the sign bit of the int mask. Layer 0 is shared with Solid0, and ending on 8
  // returns to a layer that was already left once.
  for (int layer : {10, 8, 31, 0, 8}) {
    solid8->setLayer(layer);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, 1 << layer).collider), "Solid8") << layer;
    // This compares against "Solid8" and not "none" because the old layer may hold another box: in
    // the last round the mask is layer 0 and the ray goes on to Solid0 at x = 7.
    EXPECT_NE(NameOf(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, 1 << before).collider), "Solid8") << layer;
    EXPECT_THAT(Names(Physics2D::OverlapCircleAll({3.0f, 0.0f}, 0.2f, 1 << layer)), ElementsAre("Solid8")) << layer;
    // The small circle reaches no box but solid8, so here the result can be required to be empty.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({3.0f, 0.0f}, 0.2f, 1 << before).empty()) << layer;
    before = layer;
  }
}

TEST(QueryWithoutWorldTest, QueriesWithoutAWorldFindNothing) {
  Engine engine;
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}));
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 1.0f).empty());
  // The capture has to exist before the collider is added, because adding it is what logs the
  // message.
  LogCapture log;
  GameObject::Create("Lonely")->AddComponent<BoxCollider2D>();
  EXPECT_TRUE(log.Contains("no PhysicsWorld"));
}

}  // namespace
}  // namespace physics_test
