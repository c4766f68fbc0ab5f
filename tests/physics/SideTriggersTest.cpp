// Triggers a static body keeps beside Box2D's world (Rigidbody2D::keepTriggersAside) behave as the
// same triggers as Box2D fixtures: each kept-aside node has a twin at the same place on a body that
// keeps its triggers in Box2D, on its own layers, and both must hear the same callbacks in the same
// frames and be found alike by rays and overlaps, while bodies fall, sleep, are moved by hand,
// switched off and on, change layer or kind, are kept apart by hand, and nodes change layer, leave
// their holder or go.
#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/SideTriggers.h"

namespace physics_test {
namespace {

constexpr int kAsideLayer = 20, kAsideOther = 22;  // the kept-aside nodes' layers
constexpr int kTwinLayer = 21, kTwinOther = 23;    // their twins'
constexpr int kApartLayer = 9;                     // meets no node

class SideTriggersTest : public PhysicsFixture {
 public:
  SideTriggersTest() {
    for (int node : {kAsideLayer, kAsideOther, kTwinLayer, kTwinOther})
      Physics2D::IgnoreLayerCollision(kApartLayer, node, true);
  }

  /// One holder of node triggers: kept aside or in Box2D.
  GameObject* Holder(bool aside) {
    GameObject* holder = GameObject::Create(aside ? "Aside" : "Twins");
    auto* body = holder->AddComponent<Rigidbody2D>();
    body->setBodyType(RigidbodyType2D::Static);
    body->setKeepTriggersAside(aside);
    return holder;
  }
  /// A node and its twin at the same place; returns the two.
  std::pair<GameObject*, GameObject*> Node(Vector2 at, Vector2 size, int index) {
    GameObject* pair[2];
    for (int twin = 0; twin < 2; ++twin) {
      GameObject* go = MakeGround(at, size, (twin ? "B" : "A") + std::to_string(index));
      go->setLayer(twin ? kTwinLayer : kAsideLayer);
      go->GetComponent<Collider2D>()->setIsTrigger(true);
      go->transform()->SetParent((twin ? twins_ : aside_)->transform());
      Record(go);
      pair[twin] = go;
    }
    return {pair[0], pair[1]};
  }

  /// A mask's twin: the aside layers swapped for the twins' layers.
  static int TwinMask(int mask) {
    int out = mask & ~((1 << kAsideLayer) | (1 << kAsideOther) | (1 << kTwinLayer) | (1 << kTwinOther));
    if (mask & (1 << kAsideLayer)) out |= 1 << kTwinLayer;
    if (mask & (1 << kAsideOther)) out |= 1 << kTwinOther;
    return out;
  }
  /// A collider's name as its twin's ("A3" and "B3" read alike).
  static std::string Plain(const Collider2D* c) {
    if (!c) return "none";
    std::string name = c->gameObject()->name();
    if (!name.empty() && (name[0] == 'A' || name[0] == 'B') && name.size() > 1 && std::isdigit(name[1])) name[0] = '#';
    return name;
  }
  static std::string Describe(const RaycastHit2D& h) {
    if (!h) return "none";
    return Plain(h.collider) + " f=" + std::to_string(h.fraction) + " p=(" + std::to_string(h.point.x) + "," +
           std::to_string(h.point.y) + ") n=(" + std::to_string(h.normal.x) + "," + std::to_string(h.normal.y) + ")";
  }
  static std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
    std::vector<std::string> names;
    for (const Collider2D* c : found) names.push_back(Plain(c));
    std::sort(names.begin(), names.end());
    return names;
  }
  /// Where the queries with `wanted` (the twins' layers left out) and with its twin differ (empty when
  /// they agree).
  std::string CompareQueries(Vector2 origin, Vector2 direction, float distance, int wanted) {
    const int mask = wanted & ~((1 << kTwinLayer) | (1 << kTwinOther));
    const int twin = TwinMask(mask);
    std::string out;
    const RaycastHit2D a = Physics2D::Raycast(origin, direction, distance, mask);
    const RaycastHit2D b = Physics2D::Raycast(origin, direction, distance, twin);
    if (Describe(a) != Describe(b)) out += "ray " + Describe(a) + " vs " + Describe(b) + "; ";
    auto all = [&](int m) {
      std::vector<std::string> hits;
      for (const RaycastHit2D& h : Physics2D::RaycastAll(origin, direction, distance, m)) hits.push_back(Describe(h));
      std::sort(hits.begin(), hits.end());
      return hits;
    };
    if (all(mask) != all(twin)) out += "all rays differ; ";
    if (Names(Physics2D::OverlapCircleAll(origin, 0.1f * distance, mask)) !=
        Names(Physics2D::OverlapCircleAll(origin, 0.1f * distance, twin)))
      out += "circles differ; ";
    if (Names(Physics2D::OverlapBoxAll(origin, {0.2f * distance, 0.05f * distance}, 30.0f, mask)) !=
        Names(Physics2D::OverlapBoxAll(origin, {0.2f * distance, 0.05f * distance}, 30.0f, twin)))
      out += "boxes differ; ";
    Collider2D* pa = Physics2D::OverlapPoint(origin, mask);
    Collider2D* pb = Physics2D::OverlapPoint(origin, twin);
    if ((pa == nullptr) != (pb == nullptr)) out += "points differ; ";
    return out;
  }

  /// A recorder's events with the nodes, as "frame kind node" in a twin-blind form, for one side.
  static std::vector<std::string> NodeEvents(const ContactRecorder* r, char side) {
    std::vector<std::string> out;
    for (const ContactRecorder::Event& e : r->events)
      if (e.other.size() > 1 && e.other[0] == side && std::isdigit(static_cast<unsigned char>(e.other[1])))
        out.push_back(std::to_string(e.frame) + " " + e.kind + " " + e.other.substr(1));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> Events(const ContactRecorder* r) {
    std::vector<std::string> out;
    for (const ContactRecorder::Event& e : r->events)
      out.push_back(std::to_string(e.frame) + " " + e.kind + " " + e.other);
    std::sort(out.begin(), out.end());
    return out;
  }

  GameObject* aside_ = Holder(true);
  GameObject* twins_ = Holder(false);
};

TEST_F(SideTriggersTest, KeptAsideNodesHearAndAreFoundAsTheirTwinsInBoxTwoD) {
  std::mt19937 random(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };

  MakeGround({0.0f, -0.5f}, {40.0f, 1.0f});
  for (int i = 0; i < 6; ++i)
    MakeGround({uniform(-15.0f, 15.0f), uniform(2.0f, 8.0f)}, {uniform(1.0f, 4.0f), 0.4f}, "Ledge");
  std::vector<std::pair<GameObject*, GameObject*>> nodes;
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 8; ++y) nodes.push_back(Node({-19.0f + 2.0f * x, 0.5f + 1.0f * y}, {1.0f, 1.0f}, x * 8 + y));
  std::vector<Rigidbody2D*> bodies;
  std::vector<ContactRecorder*> recorders;
  auto addBody = [&](int i) {
    const Vector2 at{uniform(-15.0f, 15.0f), uniform(3.0f, 12.0f)};
    Rigidbody2D* rb = i % 2 ? MakeBall(at, uniform(0.2f, 0.7f), "Ball" + std::to_string(i))
                            : MakeBox(at, {0.6f, 0.9f}, "Crate" + std::to_string(i));
    rb->gameObject()->setLayer(i % 3 == 0 ? 8 : 0);
    if (i % 5 == 1) rb->gameObject()->GetComponent<Collider2D>()->setIsTrigger(true);  // a pickup
    bodies.push_back(rb);
    recorders.push_back(Record(rb->gameObject()));
  };
  for (int i = 0; i < 12; ++i) addBody(i);
  Rigidbody2D* lift = MakeBox({0.0f, 2.0f}, {3.0f, 0.3f}, "Lift");
  lift->setBodyType(RigidbodyType2D::Kinematic);
  lift->setVelocity({1.5f, 0.5f});
  recorders.push_back(Record(lift->gameObject()));

  const int masks[] = {Physics2D::AllLayers,
                       Physics2D::DefaultRaycastLayers,
                       1 << 0,
                       (1 << 0) | (1 << kAsideLayer),
                       1 << kAsideLayer,
                       (1 << kAsideLayer) | (1 << kAsideOther),
                       ~((1 << kAsideLayer) | (1 << kTwinLayer) | (1 << kTwinOther) | (1 << kAsideOther))};
  std::vector<std::string> gone;  // events of nodes that went, kept for comparison
  int sleepers = 0;
  for (int frame = 0; frame < 400; ++frame) {
    Rigidbody2D* some = bodies[random() % bodies.size()];
    if (chance(0.05f)) some->setPosition({uniform(-15.0f, 15.0f), uniform(2.0f, 10.0f)});
    if (chance(0.03f)) some->setSimulated(!some->simulated());
    if (chance(0.03f)) some->gameObject()->setLayer(chance(0.5f) ? kApartLayer : 0);
    if (chance(0.02f))
      some->setBodyType(some->bodyType() == RigidbodyType2D::Dynamic ? RigidbodyType2D::Kinematic
                                                                     : RigidbodyType2D::Dynamic);
    if (chance(0.03f)) {
      Collider2D* c = some->gameObject()->GetComponent<Collider2D>();
      c->setEnabled(!c->enabled());
    }
    if (chance(0.03f) && frame > 150) some->setVelocity({uniform(-6.0f, 6.0f), uniform(-2.0f, 6.0f)});
    auto& [a, b] = nodes[random() % nodes.size()];
    if (chance(0.04f)) {  // kept apart from one body by hand
      const bool ignore = chance(0.7f);
      Physics2D::IgnoreCollision(a->GetComponent<Collider2D>(), some->gameObject()->GetComponent<Collider2D>(), ignore);
      Physics2D::IgnoreCollision(b->GetComponent<Collider2D>(), some->gameObject()->GetComponent<Collider2D>(), ignore);
    }
    if (chance(0.05f)) {
      const bool other = a->layer() == kAsideLayer;
      a->setLayer(other ? kAsideOther : kAsideLayer);
      b->setLayer(other ? kTwinOther : kTwinLayer);
    }
    if (chance(0.02f)) {  // a node leaves its holder
      a->transform()->SetParent(nullptr);
      b->transform()->SetParent(nullptr);
    }
    if (chance(0.02f) && nodes.size() > 20) {
      const size_t i = random() % nodes.size();
      for (ContactRecorder* r : recorders) {
        auto mine = NodeEvents(r, 'A'), theirs = NodeEvents(r, 'B');
        ASSERT_EQ(mine, theirs) << r->gameObject()->name() << " before a node went, frame " << frame;
      }
      const auto ea = Events(nodes[i].first->GetComponent<ContactRecorder>());
      const auto eb = Events(nodes[i].second->GetComponent<ContactRecorder>());
      ASSERT_EQ(ea, eb) << nodes[i].first->name();
      Object::DestroyImmediate(nodes[i].first);
      Object::DestroyImmediate(nodes[i].second);
      nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (chance(0.03f)) addBody(static_cast<int>(bodies.size()));
    if (chance(0.03f)) Physics2D::setQueriesHitTriggers(!Physics2D::queriesHitTriggers());
    for (int ray = 0; ray < 10; ++ray) {
      const Vector2 origin{uniform(-20.0f, 20.0f), uniform(-1.0f, 10.0f)};
      const float angle = uniform(0.0f, 6.2831853f);
      const float distance = chance(0.2f) ? 1000.0f : uniform(0.5f, 25.0f);
      const int mask = masks[random() % std::size(masks)];
      ASSERT_EQ(CompareQueries(origin, {std::cos(angle), std::sin(angle)}, distance, mask), "")
          << "frame " << frame << " ray " << ray << " mask " << mask;
    }
    Step();
    for (Rigidbody2D* rb : bodies) sleepers += rb->simulated() && rb->IsSleeping();
  }
  EXPECT_GT(sleepers, 0) << "no body ever slept on the nodes";
  for (ContactRecorder* r : recorders) {
    EXPECT_EQ(NodeEvents(r, 'A'), NodeEvents(r, 'B')) << r->gameObject()->name();
  }
  size_t heard = 0;
  for (auto& [a, b] : nodes) {
    const auto ea = Events(a->GetComponent<ContactRecorder>());
    EXPECT_EQ(ea, Events(b->GetComponent<ContactRecorder>())) << a->name();
    heard += ea.size();
  }
  EXPECT_GT(heard, 0u);
}

TEST_F(SideTriggersTest, AKeptAsideTriggerIsFoundAtOnceAfterItChangesLayerOrLeavesItsHolder) {
  for (int i = 0; i < 50; ++i) Node({0.3f * i, 3.0f}, {0.2f, 0.2f}, 100 + i);
  auto [node, twinNode] = Node({3.0f, 0.0f}, {1.0f, 1.0f}, 1);
  auto [loose, twinLoose] = Node({6.0f, 0.0f}, {1.0f, 1.0f}, 2);
  Step();
  auto first = [](int mask) {
    const RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, mask);
    return hit ? hit.collider->gameObject()->name() : std::string("none");
  };
  EXPECT_EQ(first(1 << 5), "none");
  EXPECT_EQ(first(1 << kAsideLayer), "A1");
  node->setLayer(5);
  EXPECT_EQ(first(1 << 5), "A1");
  EXPECT_EQ(first(1 << kAsideLayer), "A2");
  // Out from under its holder first, then onto another layer: still found at once.
  loose->transform()->SetParent(nullptr);
  EXPECT_EQ(first(1 << 6), "none");
  loose->setLayer(6);
  EXPECT_EQ(first(1 << 6), "A2");
  Step();
  EXPECT_EQ(first(1 << 6), "A2");
  EXPECT_EQ(loose->GetComponent<Collider2D>()->shapeCount(), 1);
  Physics2D::setQueriesHitTriggers(false);
  EXPECT_EQ(first(Physics2D::AllLayers), "none");
}

TEST_F(SideTriggersTest, PairsKeptApartByHandLeaveAndComeBackInTheFramesTheirTwinsDo) {
  MakeGround({0.0f, -0.5f}, {10.0f, 1.0f});
  auto [a, b] = Node({0.0f, 0.5f}, {1.0f, 1.0f}, 1);
  // One crate for each node, on layers that pass through each other: each pair is kept apart alone.
  Physics2D::IgnoreLayerCollision(0, 8, true);
  Rigidbody2D* crates[2] = {MakeBox({0.0f, 0.3f}, {0.5f, 0.5f}, "CrateA"),
                            MakeBox({0.0f, 0.3f}, {0.5f, 0.5f}, "CrateB")};
  crates[1]->gameObject()->setLayer(8);
  Step(3);
  for (bool ignore : {true, false, true, false}) {
    Physics2D::IgnoreCollision(a->GetComponent<Collider2D>(), crates[0]->gameObject()->GetComponent<Collider2D>(),
                               ignore);
    Physics2D::IgnoreCollision(b->GetComponent<Collider2D>(), crates[1]->gameObject()->GetComponent<Collider2D>(),
                               ignore);
    Step(3);
  }
  const ContactRecorder* heardA = a->GetComponent<ContactRecorder>();
  const ContactRecorder* heardB = b->GetComponent<ContactRecorder>();
  EXPECT_EQ(heardA->Sequence("CrateA"),
            "TriggerEnter TriggerStay* TriggerExit TriggerEnter TriggerStay* TriggerExit "
            "TriggerEnter TriggerStay*");
  auto frames = [](const ContactRecorder* r, const std::string& crate) {
    std::vector<long> out;
    for (const ContactRecorder::Event& e : r->events)
      if (e.other == crate && e.kind != "TriggerStay") out.push_back(e.frame);
    return out;
  };
  EXPECT_EQ(frames(heardA, "CrateA"), frames(heardB, "CrateB"));
  EXPECT_EQ(heardA->Sequence("CrateB"), heardB->Sequence("CrateA")) << "the other crates stay";
}

TEST_F(SideTriggersTest, AKeptAsideColliderAnswersForItsShapes) {
  auto [a, b] = Node({2.0f, 1.0f}, {1.0f, 2.0f}, 1);
  Step();
  const Collider2D* ca = a->GetComponent<Collider2D>();
  const Collider2D* cb = b->GetComponent<Collider2D>();
  EXPECT_EQ(ca->shapeCount(), cb->shapeCount());
  EXPECT_EQ(ca->bounds().min(), cb->bounds().min());
  EXPECT_EQ(ca->bounds().max(), cb->bounds().max());
  for (Vector2 p : {Vector2{2.0f, 1.0f}, Vector2{2.45f, 1.9f}, Vector2{2.6f, 1.0f}, Vector2{2.0f, 2.1f}})
    EXPECT_EQ(ca->OverlapPoint(p), cb->OverlapPoint(p)) << p.x << "," << p.y;
  // The holder moved by hand takes its kept-aside triggers along.
  aside_->transform()->setPosition({1.0f, 0.0f});
  twins_->transform()->setPosition({1.0f, 0.0f});
  Step();
  EXPECT_EQ(ca->bounds().min(), cb->bounds().min());
  EXPECT_TRUE(ca->OverlapPoint({3.0f, 1.0f}));
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 1.0f}, 1 << kAsideLayer), ca);
}

TEST_F(SideTriggersTest, AHolderThatStopsBeingStaticTakesItsTriggersBackWithoutAnExit) {
  MakeGround({0.0f, -0.5f}, {10.0f, 1.0f});
  auto [a, b] = Node({0.0f, 0.5f}, {1.0f, 1.0f}, 1);
  Rigidbody2D* holder = aside_->GetComponent<Rigidbody2D>();
  MakeBox({0.0f, 3.0f}, {0.5f, 0.5f}, "Crate");
  ContactRecorder* heard = a->GetComponent<ContactRecorder>();
  ASSERT_TRUE(StepUntil([&] { return heard->Count("TriggerEnter", "Crate") == 1; }, 200));
  // A kinematic holder keeps its triggers as Box2D fixtures, which meet the crate too: while the
  // crate is awake (a rebuilt shape's contact with a sleeping body waits for it to wake, in Box2D as
  // here) the contact goes on as Stay, there and back.
  holder->setBodyType(RigidbodyType2D::Kinematic);
  Step(3);
  holder->setBodyType(RigidbodyType2D::Static);
  Step(3);
  EXPECT_EQ(heard->Count("TriggerEnter", "Crate"), 1);
  EXPECT_EQ(heard->Count("TriggerExit", "Crate"), 0);
  EXPECT_EQ(heard->Sequence("Crate"), b->GetComponent<ContactRecorder>()->Sequence("Crate"));
  EXPECT_EQ(a->GetComponent<Collider2D>()->shapeCount(), 1);
}

TEST(SideTriggersOverlapTest, TellsWhatBoxTwoDsOverlapTestTells) {
  // Boxes and a triangle, turned and placed from deep inside each other to just apart, grazing included.
  std::mt19937 random(5);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  b2PolygonShape node;
  node.SetAsBox(0.5f, 0.5f);
  b2PolygonShape triangle;
  const b2Vec2 corners[3] = {{-0.3f, -0.2f}, {0.4f, -0.1f}, {0.0f, 0.35f}};
  triangle.Set(corners, 3);
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 20000; ++i) {
    b2PolygonShape crate;
    crate.SetAsBox(uniform(0.05f, 0.6f), uniform(0.05f, 0.6f));
    const b2Shape& other = i % 4 == 3 ? static_cast<const b2Shape&>(triangle) : crate;
    const b2Transform nodeXf(b2Vec2(uniform(-20.0f, 20.0f), uniform(-5.0f, 10.0f)), b2Rot(0.0f));
    const float reach = i % 2 ? uniform(0.0f, 1.6f) : 0.5f + uniform(0.0f, 0.7f);  // half of them near an edge
    const float angle = uniform(0.0f, 6.2831853f);
    b2Transform otherXf(nodeXf.p + reach * b2Vec2(std::cos(angle), std::sin(angle)),
                        b2Rot(i % 3 ? uniform(-3.2f, 3.2f) : 0.0f));
    if (i % 5 == 0)
      otherXf.p.x = nodeXf.p.x + 0.5f + node.m_radius + other.m_radius + uniform(-2e-3f, 2e-3f);  // grazing
    const bool expected = b2TestOverlap(&node, 0, &other, 0, nodeXf, otherXf);
    ASSERT_EQ(engine::physics::SideTriggers::Overlap(node, nodeXf, other, 0, otherXf), expected) << "case " << i;
    (expected ? overlapping : apart)++;
  }
  EXPECT_GT(overlapping, 1000);
  EXPECT_GT(apart, 1000);
}

}  // namespace
}  // namespace physics_test
