// The world's own tree for rays finds what Box2D's tree finds: the same collider, fraction, point and
// normal, while bodies fall, are moved by hand, switched off and on, colliders come and go, switch
// to triggers, and left-out triggers change layer or parent between steps.
#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {
namespace {

constexpr int kNodeLayer = 20;
constexpr int kPickupLayer = 23;

/// The nearest hit as Box2D's own b2World::RayCast walk reports it, with the queries' filter.
RaycastHit2D Reference(PhysicsWorld& world, Vector2 origin, Vector2 direction, float distance, int mask) {
  // Box2D reports fixtures in tree order, not by distance. Each accepted hit overwrites the last,
  // which is right because the returned fraction shortens the ray: whatever is reported later lies
  // no farther away.
  struct Callback : b2RayCastCallback {
    int mask = 0;
    bool triggers = true;
    RaycastHit2D hit;
    float reach = 0.0f;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      const auto* record = reinterpret_cast<const engine::physics::ColliderRecord*>(f->GetUserData().pointer);
      // Returning -1 tells Box2D to skip this fixture and leave the ray's length as it is.
      // Returning 0 would end the cast, and a filtered fixture could then hide one behind it.
      if (!record || (f->IsSensor() && !triggers) || (mask & (1 << record->object->layer())) == 0) return -1.0f;
      hit.collider = record->component;
      hit.point = {point.x, point.y};
      hit.normal = {normal.x, normal.y};
      hit.fraction = fraction;
      hit.distance = fraction * reach;
      return fraction;
    }
  } callback;
  callback.mask = mask;
  callback.triggers = world.queriesHitTriggers();
  callback.reach = distance;
  const Vector2 end = origin + direction.normalized() * distance;
  // This cast goes straight to the native world instead of through Physics2D, so the flush has to
  // come first for changes made since the last step to count.
  world.Flush();
  world.native().RayCast(&callback, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  return callback.hit;
}

// The text is for failure messages only. It rounds to six decimals, so two hits that differ in
// their last bits can print alike.
std::string Describe(const RaycastHit2D& h) {
  if (!h) return "none";
  return h.collider->gameObject()->name() + " f=" + std::to_string(h.fraction) + " p=(" + std::to_string(h.point.x) +
         "," + std::to_string(h.point.y) + ") n=(" + std::to_string(h.normal.x) + "," + std::to_string(h.normal.y) +
         ")";
}

class RayTreeTest : public PhysicsFixture {
 public:
  /// Casts the ray both ways and says where they differ (empty when they agree bit for bit).
  std::string Compare(Vector2 origin, Vector2 direction, float distance, int mask) {
    // The engine's ray is cast first, before Reference flushes the world, so it has to notice
    // pending changes by itself. Floats are compared with == on purpose; a tolerance would hide a
    // different choice or a different calculation. If both miss, only the null colliders are
    // compared.
    const RaycastHit2D mine = Physics2D::Raycast(origin, direction, distance, mask);
    const RaycastHit2D box2d = Reference(*world, origin, direction, distance, mask);
    const bool same =
        mine.collider == box2d.collider &&
        (!mine || (mine.fraction == box2d.fraction && mine.point.x == box2d.point.x && mine.point.y == box2d.point.y &&
                   mine.normal.x == box2d.normal.x && mine.normal.y == box2d.normal.y));
    return same ? std::string() : Describe(mine) + " vs Box2D's " + Describe(box2d);
  }

  // The box starts out loose and moves under the parent only after its layer and trigger flag are
  // set. Without a parent it stays a static collider of its own.
  GameObject* Trigger(Vector2 at, Vector2 size, int layer, const std::string& name, Transform* parent = nullptr) {
    GameObject* go = MakeGround(at, size, name);
    go->setLayer(layer);
    go->GetComponent<Collider2D>()->setIsTrigger(true);
    if (parent) go->transform()->SetParent(parent);
    return go;
  }
};

TEST_F(RayTreeTest, RaysFindWhatBoxTwoDsTreeFindsWhileTheWorldChanges) {
  // The fixed seed makes a failure repeatable. Every draw moves the sequence on, so adding or
  // reordering a call to uniform or chance changes the whole scene that follows.
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };

  MakeGround({0.0f, -0.5f}, {40.0f, 1.0f});
  for (int i = 0; i < 8; ++i)
    MakeGround({uniform(-15.0f, 15.0f), uniform(1.0f, 8.0f)}, {uniform(1.0f, 4.0f), 0.4f}, "Ledge");
  // A static holder of node triggers (the bots' grid) and loose triggers of their own.
  GameObject* holder = GameObject::Create("Grid");
  holder->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
  std::vector<GameObject*> nodes;
  // This makes 200 nodes, at x = -19 to 19 and y = 0.5 to 11.3. At 0.5 m wide they don't overlap,
  // and they fill most of the area the rays start in.
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 10; ++y)
      nodes.push_back(
          Trigger({-19.0f + 2.0f * x, 0.5f + 1.2f * y}, {0.5f, 0.5f}, kNodeLayer, "Node", holder->transform()));
  for (int i = 0; i < 4; ++i) Trigger({uniform(-10.0f, 10.0f), uniform(0.5f, 5.0f)}, {1.0f, 1.0f}, 9, "Zone");
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 12; ++i) {
    Rigidbody2D* rb = i % 2 ? MakeBall({uniform(-15.0f, 15.0f), uniform(3.0f, 12.0f)}, uniform(0.2f, 0.7f), "Ball")
                            : MakeBox({uniform(-15.0f, 15.0f), uniform(3.0f, 12.0f)}, {0.6f, 0.9f}, "Crate");
    rb->gameObject()->setLayer(i % 3 == 0 ? 8 : 0);
    // Applies to i = 1, 5 and 9, all of them balls. Number 9 was put on layer 8 just above and is
    // moved to the pickup layer here.
    if (i % 4 == 1) {  // a pickup: a trigger on a falling body
      rb->gameObject()->setLayer(kPickupLayer);
      rb->gameObject()->GetComponent<Collider2D>()->setIsTrigger(true);
    }
    bodies.push_back(rb);
  }
  // The lift is not added to bodies, so the random changes leave it alone. It moves steadily by
  // 0.03 m across and 0.01 m up per frame.
  Rigidbody2D* lift = MakeBox({0.0f, 2.0f}, {3.0f, 0.3f}, "Lift");
  lift->setBodyType(RigidbodyType2D::Kinematic);
  lift->setVelocity({1.5f, 0.5f});

  const int masks[] = {Physics2D::AllLayers,
                       Physics2D::DefaultRaycastLayers,
                       1 << 0,
                       (1 << 0) | (1 << 8),
                       1 << kNodeLayer,
                       ~(1 << kNodeLayer),
                       (1 << 9) | (1 << 0),
                       1 << kPickupLayer};
  for (int frame = 0; frame < 150; ++frame) {
    // Changes between steps, each seen by the very next ray.
    if (chance(0.1f)) bodies[random() % bodies.size()]->setPosition({uniform(-15.0f, 15.0f), uniform(2.0f, 10.0f)});
    if (chance(0.05f)) {
      Rigidbody2D* rb = bodies[random() % bodies.size()];
      rb->setSimulated(!rb->simulated());
    }
    if (chance(0.1f) && !nodes.empty()) nodes[random() % nodes.size()]->setLayer(chance(0.5f) ? 0 : kNodeLayer);
    // The node stays in the list after leaving its holder, so later frames can still move it,
    // change its layer or destroy it.
    if (chance(0.05f) && !nodes.empty()) {  // a node leaves its holder, then changes layer
      GameObject* node = nodes[random() % nodes.size()];
      node->transform()->SetParent(nullptr);
      node->setLayer(chance(0.5f) ? 0 : 8);
    }
    if (chance(0.05f)) {
      Collider2D* c = bodies[random() % bodies.size()]->gameObject()->GetComponent<Collider2D>();
      c->setIsTrigger(!c->isTrigger());
    }
    if (chance(0.04f) && !nodes.empty()) {
      GameObject* node = nodes[random() % nodes.size()];
      node->transform()->setPosition({uniform(-15.0f, 15.0f), uniform(0.5f, 8.0f)});
      // The node was moved through its transform, not through a body, so the new place is handed
      // to physics before the rays are cast.
      Physics2D::SyncTransforms();
    }
    // The lower limit keeps random removal from using up the nodes. Destruction is immediate, so
    // the pointer must leave the list at once or a later pick would use a dead object.
    if (chance(0.03f) && nodes.size() > 10) {
      const size_t i = random() % nodes.size();
      Object::DestroyImmediate(nodes[i]);
      nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (chance(0.05f)) bodies.push_back(MakeBall({uniform(-15.0f, 15.0f), uniform(3.0f, 12.0f)}, 0.3f, "Late"));
    // From here to frame 89 the list is empty, which is why the changes above test for that before
    // taking a remainder by its size.
    if (frame == 60) {  // the crowd goes (the rays walk Box2D's tree) and a new one comes later
      for (GameObject* node : nodes) Object::DestroyImmediate(node);
      nodes.clear();
    }
    if (frame == 90)
      for (int i = 0; i < 150; ++i)
        nodes.push_back(Trigger({uniform(-19.0f, 19.0f), uniform(0.5f, 11.0f)}, {0.5f, 0.5f}, kNodeLayer, "Node",
                                holder->transform()));
    if (chance(0.05f)) Physics2D::setQueriesHitTriggers(!Physics2D::queriesHitTriggers());
    for (int ray = 0; ray < 30; ++ray) {
      const Vector2 origin{uniform(-20.0f, 20.0f), uniform(-1.0f, 12.0f)};
      const float angle = uniform(0.0f, 6.2831853f);
      const Vector2 direction{std::cos(angle), std::sin(angle)};
      // One ray in five is 1000 m long, far beyond the 40 m ground, so the comparison also covers
      // very small fractions.
      const float distance = chance(0.2f) ? 1000.0f : uniform(0.5f, 25.0f);
      const int mask = masks[random() % std::size(masks)];
      const std::string difference = Compare(origin, direction, distance, mask);
      // The first difference ends the test; the frame, ray and mask in the message locate it in
      // the repeatable run.
      ASSERT_EQ(difference, "") << "frame " << frame << " ray " << ray << " mask " << mask;
    }
    // The step comes after the rays, so each batch sees this frame's changes before the simulation
    // has processed them.
    Step();
  }
}

TEST_F(RayTreeTest, TiesKeepBoxTwoDsChoice) {
  // Coincident tops: a ray straight down meets both at one fraction, and a seam between tiles.
  for (int i = 0; i < 3; ++i) MakeGround({0.0f, 0.0f}, {4.0f, 1.0f}, "Slab" + std::to_string(i));
  // The tiles meet at x = 5.5, 6.5 and so on. The downward rays at 5.5 and 6.5 therefore run along
  // a shared edge, while 7.25 falls inside one tile.
  for (int i = 0; i < 6; ++i) MakeGround({5.0f + i, 0.0f}, {1.0f, 1.0f}, "Tile" + std::to_string(i));
  Step();
  for (float x : {-1.0f, 0.0f, 1.5f, 5.5f, 6.5f, 7.25f}) {
    EXPECT_EQ(Compare({x, 5.0f}, {0.0f, -1.0f}, 10.0f, Physics2D::AllLayers), "") << x;
    // This ray meets the left faces of all three slabs at x = -2, a three-way tie at fraction 3 /
    // 30 = 0.1.
    EXPECT_EQ(Compare({-5.0f, 0.25f}, {1.0f, 0.0f}, 30.0f, Physics2D::AllLayers), "");
  }
}

TEST_F(RayTreeTest, ALeftOutTriggerIsFoundAtOnceAfterItChangesLayer) {
  GameObject* holder = GameObject::Create("Grid");
  holder->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
  // The fillers run from x = 0 to 59.7 at y = 3, out of reach of the rays along y = 0. They add a
  // crowd of triggers without ever being an answer.
  for (int i = 0; i < 200; ++i) Trigger({0.3f * i, 3.0f}, {0.2f, 0.2f}, kNodeLayer, "Filler", holder->transform());
  GameObject* node = Trigger({3.0f, 0.0f}, {1.0f, 1.0f}, kNodeLayer, "Node", holder->transform());
  GameObject* loose = Trigger({6.0f, 0.0f}, {1.0f, 1.0f}, kNodeLayer, "Loose", holder->transform());
  Step();
  auto first = [](int mask) {
    const RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, mask);
    return hit ? hit.collider->gameObject()->name() : std::string("none");
  };
  // Asking before the change matters: the later query must not repeat an answer worked out while
  // the node was on its old layer.
  EXPECT_EQ(first(1 << 5), "none");
  EXPECT_EQ(first(1 << kNodeLayer), "Node");
  node->setLayer(5);
  EXPECT_EQ(first(1 << 5), "Node");
  // Out from under its holder first, then onto another layer: still found at once.
  loose->transform()->SetParent(nullptr);
  // Leaving the holder does not change the layer, so layer 6 is still empty at this point.
  EXPECT_EQ(first(1 << 6), "none");
  loose->setLayer(6);
  EXPECT_EQ(first(1 << 6), "Loose");
  Physics2D::setQueriesHitTriggers(false);
  // The scene holds nothing but triggers, so with the switch off even a mask of all layers finds
  // nothing.
  EXPECT_EQ(first(Physics2D::AllLayers), "none");
}

}  // namespace
}  // namespace physics_test
