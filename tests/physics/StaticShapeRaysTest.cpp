// A ray for the nearest hit whose layers meet only static shapes walks a tree of the static shapes
// alone (or tests each against its box, when they are few), and one whose layers meet a few moving
// shapes tests those one by one besides: it must answer
// exactly as Box2D's own walk over every shape does (the same collider, the same fraction and normal,
// and between shapes hit at the same fraction the one Box2D keeps), also right after static or moving
// shapes were made, moved, switched off, turned into moving or static ones, given other layers or
// destroyed, with no step in between.
#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/WorldRecords.h"

namespace physics_test {
namespace {

constexpr int kGround = 0, kLedge = 5, kLimbs = 8;  // static shapes on the first two, moving ones on the third
constexpr int kMasks[] = {1 << kGround, 1 << kLedge, (1 << kGround) | (1 << kLedge), 1 << kLimbs,
                          (1 << kGround) | (1 << kLimbs)};

// The parameter is the number of static boxes: a few are tested one by one, many walked in a tree.
class StaticShapeRaysTest : public PhysicsFixture, public ::testing::WithParamInterface<int> {
 public:
  StaticShapeRaysTest() {
    std::mt19937 draw(17);
    std::uniform_real_distribution<float> x(-10.0f, 10.0f), y(-4.0f, 6.0f), size(0.3f, 3.0f), turn(0.0f, 90.0f);
    for (int i = 0; i < GetParam(); ++i) {
      GameObject* go = MakeGround({x(draw), y(draw)}, {size(draw), size(draw)}, "Box" + std::to_string(i));
      go->transform()->setRotation(i % 3 == 0 ? turn(draw) : 0.0f);
      go->setLayer(i % 2 ? kGround : kLedge);
      if (i % 5 == 0) go->GetComponent<Collider2D>()->setIsTrigger(true);
      grounds.push_back(go);
    }
    for (int i = 0; i < 6; ++i) {
      GameObject* go = GameObject::Create("Disc" + std::to_string(i));
      go->transform()->setPosition({x(draw), y(draw)});
      go->AddComponent<CircleCollider2D>()->setRadius(size(draw) * 0.5f);
      go->setLayer(kGround);
    }
    // A static body with two floor pieces whose tops lie level, overlapping between x = -1 and 1:
    // a ray straight down there meets both at the same fraction.
    floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0.0f, -6.0f});
    floorBody = floor->AddComponent<Rigidbody2D>();
    floorBody->setBodyType(RigidbodyType2D::Static);
    for (float centre : {-2.0f, 2.0f}) {
      GameObject* piece = MakeGround({centre, -6.0f}, {6.0f, 1.0f}, centre < 0 ? "FloorA" : "FloorB");
      piece->transform()->SetParent(floor->transform());
    }
    // Pieces thinner than the room Box2D's tree leaves around a shape that moves, above the floor.
    MakeGround({3.0f, -5.1f}, {4.0f, 0.04f}, "Plank");
    GameObject* pebble = GameObject::Create("Pebble");
    pebble->transform()->setPosition({-8.0f, -5.2f});
    pebble->AddComponent<CircleCollider2D>()->setRadius(0.04f);
    for (int i = 0; i < 8; ++i) {
      Rigidbody2D* limb = MakeBox({x(draw), y(draw)}, {0.4f, 0.8f}, "Limb" + std::to_string(i));
      limb->gameObject()->setLayer(kLimbs);
      limbs.push_back(limb);
    }
    Step();
  }

  /// Box2D's own answer for the nearest accepted collider, as "name f=... n=(...)".
  std::string Box2DNearest(Vector2 origin, Vector2 direction, float distance, int mask) {
    struct Nearest : b2RayCastCallback {
      int mask;
      bool triggers;
      std::string found = "none";
      float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& normal, float fraction) override {
        const auto* record = reinterpret_cast<const physics::ColliderRecord*>(f->GetUserData().pointer);
        const Collider2D* c = record->component;
        if ((mask & (1 << c->gameObject()->layer())) == 0 || (c->isTrigger() && !triggers)) return -1.0f;
        found = Describe(c, fraction, {normal.x, normal.y});
        return fraction;
      }
    } nearest;
    nearest.mask = mask;
    nearest.triggers = Physics2D::queriesHitTriggers();
    const Vector2 end = origin + direction / direction.magnitude() * distance;  // as the world makes it
    world->native().RayCast(&nearest, {origin.x, origin.y}, {end.x, end.y});
    return nearest.found;
  }
  static std::string Describe(const Collider2D* c, float fraction, Vector2 normal) {
    char text[96];
    std::snprintf(text, sizeof text, " f=%.9g n=(%.9g,%.9g)", fraction, normal.x, normal.y);
    return c->gameObject()->name() + text;
  }
  static std::string Describe(const RaycastHit2D& hit) {
    return hit ? Describe(hit.collider, hit.fraction, hit.normal) : "none";
  }

  /// Casts rays straight down (as fighters look for the ground) and in every direction, with each
  /// mask, and returns the first where the world and Box2D differ (empty when none does).
  std::string CompareRays() {
    std::mt19937 draw(5);
    std::uniform_real_distribution<float> x(-11.0f, 11.0f), y(-5.0f, 8.0f), angle(0.0f, 6.2831853f);
    for (int i = 0; i < 240; ++i) {
      const Vector2 origin{x(draw), y(draw)};
      const float a = angle(draw);
      const Vector2 direction = i % 2 ? Vector2{0.0f, -1.0f} : Vector2{std::cos(a), std::sin(a)};
      const float distance = i % 3 ? 15.0f : 4.0f;
      for (int mask : kMasks) {
        const std::string want = Box2DNearest(origin, direction, distance, mask);
        const std::string got = Describe(Physics2D::Raycast(origin, direction, distance, mask));
        if (want != got)
          return "ray " + std::to_string(i) + " mask " + std::to_string(mask) + ": " + got + " instead of " + want;
      }
    }
    // Straight down along the floor (through the level overlap of its two pieces).
    for (float at = -11.0f; at <= 11.0f; at += 0.25f) {
      const std::string want = Box2DNearest({at, -4.9f}, {0.0f, -1.0f}, 3.0f, 1 << kGround);
      const std::string got = Describe(Physics2D::Raycast({at, -4.9f}, {0.0f, -1.0f}, 3.0f, 1 << kGround));
      if (want != got) return "floor at " + std::to_string(at) + ": " + got + " instead of " + want;
    }
    // Straight down and sideways past the pebble's and the plank's very edges.
    for (float at = -0.06f; at <= 0.06f; at += 0.0025f) {
      const Vector2 downs[] = {{-8.0f + at, -4.9f}, {1.0f + at, -4.9f}, {5.0f + at, -4.9f}};
      for (Vector2 origin : downs) {
        const std::string want = Box2DNearest(origin, {0.0f, -1.0f}, 3.0f, 1 << kGround);
        const std::string got = Describe(Physics2D::Raycast(origin, {0.0f, -1.0f}, 3.0f, 1 << kGround));
        if (want != got) return "down at " + std::to_string(origin.x) + ": " + got + " instead of " + want;
      }
      const Vector2 side{-9.0f, -5.2f + at};
      const std::string want = Box2DNearest(side, {1.0f, 0.0f}, 2.0f, 1 << kGround);
      const std::string got = Describe(Physics2D::Raycast(side, {1.0f, 0.0f}, 2.0f, 1 << kGround));
      if (want != got) return "sideways at " + std::to_string(side.y) + ": " + got + " instead of " + want;
    }
    return "";
  }

  std::vector<GameObject*> grounds;
  std::vector<Rigidbody2D*> limbs;
  GameObject* floor = nullptr;
  Rigidbody2D* floorBody = nullptr;
};

TEST_P(StaticShapeRaysTest, NearestHitIsBox2DsThroughEveryChange) {
  auto box = [&](size_t k) { return grounds[k % grounds.size()]; };
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  GameObject* fresh = nullptr;
  const std::vector<Change> changes = {
      {"as built", [] {}},
      {"a static box moved by hand and a step",
       [&] {
         box(1)->transform()->setPosition({0.5f, 1.0f});
         Step();
       }},
      {"a static box turned by hand and a step",
       [&] {
         box(3)->transform()->setRotation(33.0f);
         Step();
       }},
      {"a static box to another layer", [&] { box(5)->setLayer(kLedge); }},
      {"a static box to the limbs' layer", [&] { box(7)->setLayer(kLimbs); }},
      {"a trigger made solid", [&] { box(10)->GetComponent<Collider2D>()->setIsTrigger(false); }},
      {"a solid box made a trigger", [&] { box(9)->GetComponent<Collider2D>()->setIsTrigger(true); }},
      {"queries blind to triggers", [] { Physics2D::setQueriesHitTriggers(false); }},
      {"queries see triggers again", [] { Physics2D::setQueriesHitTriggers(true); }},
      {"a static box switched off", [&] { box(11)->SetActive(false); }},
      {"a static box destroyed", [&] { GameObject::DestroyImmediate(box(13)); }},
      {"a static box made",
       [&] {
         fresh = MakeGround({8.5f, -5.2f}, {3.0f, 0.4f}, "Fresh");
       }},
      {"the new box switched off", [&] { fresh->SetActive(false); }},
      {"the new box switched on again", [&] { fresh->SetActive(true); }},
      {"a static box grown",
       [&] {
         box(15)->GetComponent<BoxCollider2D>()->setSize({3.0f, 0.2f});
       }},
      {"the floor's body not simulated", [&] { floorBody->setSimulated(false); }},
      {"the floor's body simulated", [&] { floorBody->setSimulated(true); }},
      {"the floor moved by hand and a step",
       [&] {
         floor->transform()->setPosition({1.0f, -5.5f});
         Step();
       }},
      {"the floor moved by MovePosition and a step",
       [&] {
         floorBody->MovePosition({-1.0f, -6.0f});
         Step();
       }},
      {"the floor made kinematic, sliding for a step",
       [&] {
         floorBody->setBodyType(RigidbodyType2D::Kinematic);
         floorBody->setVelocity({60.0f, 0.0f});
         Step();
       }},
      {"the floor made static again", [&] { floorBody->setBodyType(RigidbodyType2D::Static); }},
      {"a limb moved to the ground's layer", [&] { limbs[2]->gameObject()->setLayer(kGround); }},
      {"a step with a limb on the ground's layer", [&] { Step(); }},
      {"the limb back on its layer", [&] { limbs[2]->gameObject()->setLayer(kLimbs); }},
      {"a limb made static where it is", [&] { limbs[4]->setBodyType(RigidbodyType2D::Static); }},
      {"a limb on the ground's layer made",
       [&] {
         MakeBall({2.0f, 0.0f}, 0.5f, "Rolling")->gameObject()->setLayer(kGround);
       }},
      {"the rolling ball destroyed", [&] { GameObject::DestroyImmediate(GameObject::Find("Rolling")); }},
      {"steps", [&] { Step(30); }},
      {"a limb's body not simulated", [&] { limbs[1]->setSimulated(false); }},
      {"the limb's body simulated again", [&] { limbs[1]->setSimulated(true); }},
      {"a limb made a trigger", [&] { limbs[3]->GetComponent<Collider2D>()->setIsTrigger(true); }},
      {"queries blind to the limb trigger", [] { Physics2D::setQueriesHitTriggers(false); }},
      {"queries see the limb trigger", [] { Physics2D::setQueriesHitTriggers(true); }},
      {"a limb switched off", [&] { limbs[5]->gameObject()->SetActive(false); }},
      {"a limb destroyed", [&] { GameObject::DestroyImmediate(limbs[6]->gameObject()); }},
      {"the static limb made dynamic again", [&] { limbs[4]->setBodyType(RigidbodyType2D::Dynamic); }},
      {"a limb pushed sideways for a step",
       [&] {
         limbs[0]->setVelocity({40.0f, 0.0f});
         Step();
       }},
      {"limbs made until the ray tests them no more one by one",
       [&] {
         for (int i = 0; i < 60; ++i)
           MakeBox({-10.0f + 0.33f * static_cast<float>(i), 7.0f}, {0.2f, 0.2f}, "Crowd" + std::to_string(i))
               ->gameObject()
               ->setLayer(kLimbs);
       }},
      {"the crowd falling", [&] { Step(20); }},
  };
  for (const Change& change : changes) {
    change.apply();
    EXPECT_EQ(CompareRays(), "") << "after " << change.name;
  }
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, StaticShapeRaysTest, ::testing::Values(6, 24));

}  // namespace
}  // namespace physics_test
