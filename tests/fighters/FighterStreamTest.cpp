// The fighter's streamed state without a network: the owner's side writes every body and the aim;
// the other side's bodies follow a received state (kinematic, their joints resting) until the
// fighter stops streaming; states that do not fit the fighter are dropped with a log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fighters/BodyStateStream.h"
#include "fighters/FightersRegistration.h"
#include "fighters/GunPosition.h"
#include "fighters/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderComponents.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

using engine::NetValues;
using engine::NetVector2;

class FighterStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRenderComponents();
    engine.AddModule<engine::PhysicsWorld>(FighterPhysics());
    RegisterFighters();
  }
  Person::Player* MakeFighter() {
    engine::GameObject* go = engine::Prefabs::Instantiate("Fighter", {0, 1.2f});
    EXPECT_NE(go, nullptr);
    engine.Frame(0.02f);
    return go ? go->GetComponent<Person::Player>() : nullptr;
  }
  /// What the fighter's owner would send now.
  static NetValues Written(Person::Player& fighter) {
    engine::NetworkStream out;
    fighter.OnSerializeNetworkView(out, {1, 1001});
    return out.TakeValues();
  }
  static void Receive(Person::Player& fighter, NetValues values) {
    engine::NetworkStream in(std::move(values));
    fighter.OnSerializeNetworkView(in, {2, 1001});
  }
  /// Switches the body streams on, as the fighter's wake does online.
  static void StreamOnline(Person::Player& fighter) {
    for (const auto& s : fighter.bodyStreams) s->setEnabled(true);
  }
  static void PutOnLayer(Person::Player& fighter, int layer) {
    for (engine::Transform* t : fighter.GetComponentsInChildren<engine::Transform>(true))
      t->gameObject()->setLayer(layer);
  }
  static int EnabledJoints(Person::Player& fighter) {
    int n = 0;
    for (engine::Joint2D* j : fighter.GetComponentsInChildren<engine::Joint2D>(true)) n += j->enabled();
    return n;
  }

  engine::Engine engine;
  ScopedTuning tuning;
};

TEST_F(FighterStreamTest, AReceivedStateMovesEveryBodyAndTheAimUntilTheFighterStopsStreaming) {
  Person::Player* fighter = MakeFighter();
  ASSERT_NE(fighter, nullptr);
  const std::vector<engine::Rigidbody2D*> bodies = fighter->BodyRB();
  ASSERT_EQ(fighter->bodyStreams.size(), bodies.size()) << "every body of the template streams";
  for (const auto& s : fighter->bodyStreams) EXPECT_FALSE(s->enabled()) << "offline the streams are off";
  const int joints = EnabledJoints(*fighter);
  ASSERT_GT(joints, 0);

  NetValues state = Written(*fighter);
  ASSERT_EQ(state.size(), bodies.size() * BodyStateStream::kValueCount + 1);
  std::vector<engine::Vector2> sent;
  for (size_t i = 0; i < bodies.size(); ++i) {
    auto& at = std::get<NetVector2>(state[i * BodyStateStream::kValueCount]);
    at.x += 3;
    sent.push_back({at.x, at.y});
    state[i * BodyStateStream::kValueCount + 2] = NetVector2{1, 0};  // moving right
  }
  state.back() = NetVector2{0.6f, 0.8f};

  Receive(*fighter, state);
  EXPECT_FALSE(bodies.front()->isKinematic()) << "switched off, the streams apply nothing";
  StreamOnline(*fighter);
  Receive(*fighter, state);
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_TRUE(bodies[i]->isKinematic()) << bodies[i]->gameObject()->name();
    EXPECT_NEAR(bodies[i]->position().x, sent[i].x, 1e-4f);
    EXPECT_NEAR(bodies[i]->position().y, sent[i].y, 1e-4f);
  }
  EXPECT_EQ(EnabledJoints(*fighter), 0) << "the joints rest while the bodies follow";
  EXPECT_EQ(fighter->GetComponent<GunPosition>()->joystick, (engine::Vector2{0.6f, 0.8f}));
  // Between states the bodies carry on with the received speed.
  const float before = bodies.front()->position().x;
  engine.RunFrames(5, 0.02f);
  EXPECT_NEAR(bodies.front()->position().x - before, 0.1f, 0.02f);

  // At death the view stops streaming: the bodies and joints are the fighter's own again.
  fighter->Death({}, {}, 0);
  for (engine::Rigidbody2D* body : bodies) EXPECT_FALSE(body->isKinematic()) << body->gameObject()->name();
  EXPECT_EQ(EnabledJoints(*fighter), joints);
  EXPECT_TRUE(Written(*fighter).empty()) << "a dead fighter streams nothing";
  const engine::Vector2 lying = bodies.front()->position();
  for (auto& v : state)
    if (auto* at = std::get_if<NetVector2>(&v)) at->x += 5;
  Receive(*fighter, state);
  EXPECT_EQ(bodies.front()->position(), lying);
}

TEST_F(FighterStreamTest, StatesThatDoNotFitAreDroppedWithALogLine) {
  struct Case {
    const char* what;
    std::function<void(NetValues&)> spoil;
  };
  const Case cases[] = {
      {"a position that is not a number",
       [](NetValues& v) {
         v[4] = NetVector2{std::nanf(""), 1};
       }},
      {"a position far off",
       [](NetValues& v) {
         v[0] = NetVector2{1e7f, 0};
       }},
      {"a speed beyond any fighter's",
       [](NetValues& v) {
         v[2] = NetVector2{0, -5000};
       }},
      {"a rotation of another type", [](NetValues& v) { v[1] = std::int32_t{90}; }},
      {"one value short", [](NetValues& v) { v.pop_back(); }},
      {"one value more", [](NetValues& v) { v.emplace_back(1.0f); }},
      {"an aim that is no vector", [](NetValues& v) { v.back() = 0.5f; }},
      {"an aim far too long",
       [](NetValues& v) {
         v.back() = NetVector2{50, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Person::Player* fighter = MakeFighter();
    ASSERT_NE(fighter, nullptr);
    StreamOnline(*fighter);
    NetValues state = Written(*fighter);
    for (auto& v : state)
      if (auto* at = std::get_if<NetVector2>(&v)) at->x += 2;  // a state that would move every body
    c.spoil(state);
    engine::LogCapture log;
    Receive(*fighter, state);
    EXPECT_TRUE(log.Contains("does not fit this fighter")) << log.text();
    for (engine::Rigidbody2D* body : fighter->BodyRB()) {
      EXPECT_FALSE(body->isKinematic());
      EXPECT_LT(std::abs(body->position().x), 1.0f);
    }
    engine::Object::DestroyImmediate(fighter->gameObject());
  }
}

// A peer that streams its fighter far off the level would take the camera there: a state with a
// body outside the level's bounds is dropped, and the fighter stays at its last good state.
TEST_F(FighterStreamTest, AStateOutsideTheLevelsBoundsIsDroppedAndTheLastGoodOneHolds) {
  Person::Player* fighter = MakeFighter();
  ASSERT_NE(fighter, nullptr);
  StreamOnline(*fighter);
  fighter->SetStreamBounds(engine::Bounds::FromMinMax({-20, -20}, {20, 20}));
  NetValues good = Written(*fighter);
  for (std::size_t i = 0; i + 1 < good.size(); i += BodyStateStream::kValueCount) std::get<NetVector2>(good[i]).x += 2;
  Receive(*fighter, good);
  ASSERT_TRUE(fighter->BodyRB().front()->isKinematic()) << "a state inside the bounds is taken";
  std::vector<float> held;
  for (engine::Rigidbody2D* body : fighter->BodyRB()) held.push_back(body->position().x);
  NetValues far = Written(*fighter);
  engine::LogCapture log;
  for (std::size_t i = 0; i + 1 < far.size(); i += BodyStateStream::kValueCount) far[i] = NetVector2{9000, 9000};
  Receive(*fighter, far);
  EXPECT_TRUE(log.Contains("does not fit this fighter")) << log.text();
  std::size_t i = 0;
  for (engine::Rigidbody2D* body : fighter->BodyRB()) EXPECT_FLOAT_EQ(body->position().x, held[i++]);
  // One body just past the bounds spoils the whole state.
  NetValues oneOut = Written(*fighter);
  oneOut[BodyStateStream::kValueCount] = NetVector2{25, 0};
  Receive(*fighter, oneOut);
  i = 0;
  for (engine::Rigidbody2D* body : fighter->BodyRB()) EXPECT_FLOAT_EQ(body->position().x, held[i++]);
}

/// Counts the touches of another fighter's bodies on the object it sits on.
class TouchProbe : public engine::Component {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& col) override {
    if (col.gameObject && col.gameObject->layer() == kEnemyBody) ++touches;
  }
  int touches = 0;
};

// The two devices run out of step: the other device's fighter arrives here late and in bursts,
// each state snapping it into the fighter that stands here and moving it on into it. The copy
// must not shove that fighter (each device moves only its own fighter), and their touches are
// still reported, so that a punch between them lands. When the copy stops following (its fighter
// died) its remains are solid again.
TEST_F(FighterStreamTest, ACopyFedLateStatesTouchesTheFighterHereWithoutShovingIt) {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->setLayer(kGround);
  ground->transform()->setPosition({0, -0.5f});
  ground->AddComponent<engine::BoxCollider2D>()->setSize({40, 1});
  Person::Player* local = MakeFighter();
  Person::Player* copy = MakeFighter();
  ASSERT_NE(local, nullptr);
  ASSERT_NE(copy, nullptr);
  // As online: the room's first player on the body layer, the other on the enemy's.
  PutOnLayer(*local, kBody);
  PutOnLayer(*copy, kEnemyBody);
  StreamOnline(*copy);
  NetValues away = Written(*copy);
  for (auto& v : away)
    if (auto* at = std::get_if<NetVector2>(&v)) at->x += 4;
  Receive(*copy, away);
  engine.RunFrames(75, 0.02f);  // the fighter here stands
  auto* probe = local->ChestRB()->gameObject()->AddComponent<TouchProbe>();
  const float start = local->ChestRB()->position().x;

  /// The other device's late state: where it last saw this fighter, a little to its right, walking
  /// into it.
  auto lateState = [&](float offset) {
    NetValues state = Written(*local);
    for (size_t i = 0; i + 1 < state.size(); i += BodyStateStream::kValueCount) {
      std::get<NetVector2>(state[i]).x += offset;
      state[i + 2] = NetVector2{-1.5f, 0};
    }
    return state;
  };
  float furthest = 0;
  for (int burst = 0; burst < 12; ++burst) {
    Receive(*copy, lateState(0.25f));
    for (int frame = 0; frame < 5; ++frame) {
      engine.Frame(0.02f);
      furthest = std::max(furthest, std::abs(local->ChestRB()->position().x - start));
    }
  }
  EXPECT_LT(furthest, 0.15f) << "the copy shoved the fighter here";
  EXPECT_GT(probe->touches, 0) << "their touches are reported";

  // The copy's fighter dies: its remains are this device's own and solid to the fighter here.
  copy->Death({}, {}, 0);
  for (engine::Rigidbody2D* body : copy->BodyRB()) EXPECT_FALSE(body->isKinematic());
  for (engine::Rigidbody2D* body : copy->BodyRB()) EXPECT_EQ(body->passThroughLayers(), 0);
}

}  // namespace
}  // namespace Brawler::Testing
