// Collision and trigger callbacks: their order, what they carry, and what happens when the world
// changes under them.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;

// Adds nothing to the fixture. It is the common base of the parameterized suites below, and the
// type through which a change case can reach the fixture's own helpers.
class ContactTest : public PhysicsFixture {};

// How a box resting on the ground is taken off it.
struct LiftCase {
  // Becomes the last part of the test's name through the generator below, so it must be unique in
  // the suite and hold only letters, digits and underscores.
  const char* name;
  // Called once on the resting box. It must leave the box above y = 1 after 30 more steps without
  // having come down again in between.
  std::function<void(Rigidbody2D*)> lift;
};

class LiftTest : public ContactTest, public ::testing::WithParamInterface<LiftCase> {};

// The box starts 0.1 m above its resting height of 0.5, so the enter comes from a real landing and
// not from an overlap at the start.
TEST_P(LiftTest, RestingBodyEntersThenStaysThenExitsWhenLifted) {
  GameObject* ground = MakeGround();
  ContactRecorder* groundLog = Record(ground);
  Rigidbody2D* box = MakeBox({0.0f, 0.6f});
  ContactRecorder* boxLog = Record(box->gameObject());
  Step(60);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
  // Sequence folds a run of equal events into one starred entry, so this also says that there was
  // a single enter and no exit while the box settled.
  EXPECT_EQ(boxLog->Sequence("Ground"), "CollisionEnter CollisionStay*");
  // Falling 0.1 m takes about 7 of the 60 steps of 0.02 s and the landing step reports the enter,
  // which leaves a little over 50 stays.
  EXPECT_GT(boxLog->Count("CollisionStay"), 50);

  GetParam().lift(box);
  // Long enough for the exit, short enough not to land again: from y = 3 the box falls about 1.8 m
  // in 0.6 s and is near 1.2, while some 36 steps would bring it back to the ground and add a
  // second enter.
  Step(30);
  EXPECT_EQ(boxLog->Sequence("Ground"), "CollisionEnter CollisionStay* CollisionExit");
  EXPECT_EQ(groundLog->Sequence("Box"), "CollisionEnter CollisionStay* CollisionExit");
  EXPECT_GT(box->position().y, 1.0f);
}

// Two cases move the box at once, through the body or through its transform, and two give it
// upward speed and let the step carry it away. All must give the same sequence of events.
INSTANTIATE_TEST_SUITE_P(Lifts, LiftTest,
                         ::testing::Values(LiftCase{"BodyPosition",
                                                    [](Rigidbody2D* rb) {
                                                      rb->setPosition({0.0f, 3.0f});
                                                    }},
                                           LiftCase{"TransformByHand",
                                                    [](Rigidbody2D* rb) {
                                                      rb->transform()->setPosition({0.0f, 3.0f});
                                                    }},
                                           LiftCase{"ThrownUp",
                                                    [](Rigidbody2D* rb) {
                                                      rb->setVelocity({0.0f, 8.0f});
                                                    }},
                                           LiftCase{"ImpulseUp",
                                                    [](Rigidbody2D* rb) {
                                                      // An impulse changes velocity by its size divided by
                                                      // the mass, so unlike the case above the height
                                                      // reached here depends on the body's mass.
                                                      rb->AddForce({0.0f, 8.0f}, ForceMode2D::Impulse);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, NormalPointsFromTheOtherColliderTowardTheReceiver) {
  ContactRecorder* groundLog = Record(MakeGround());
  Rigidbody2D* ball = MakeBall({0.0f, 5.0f});
  ContactRecorder* ballLog = Record(ball->gameObject());
  // Stops at the step that brings the first enter, while the impact speed is still in the report.
  // It is an assertion because the entries looked up next are dereferenced.
  ASSERT_TRUE(StepUntil([&] { return ballLog->Count("CollisionEnter") > 0; }));

  // Both references point into events held by the recorders. No further step runs in this test, so
  // nothing is recorded while they are in use.
  const Collision2D& onBall = ballLog->First("CollisionEnter")->collision;
  const Collision2D& onGround = groundLog->First("CollisionEnter")->collision;
  // GetContact throws for an index at or past the count, so both sides must have a point before
  // index 0 is read.
  ASSERT_GT(onBall.contactCount(), 0);
  ASSERT_GT(onGround.contactCount(), 0);
  // The ball lies above: from the ground toward the ball is up, from the ball toward the ground down.
  EXPECT_NEAR(onBall.GetContact(0).normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(onGround.GetContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.05f);
  // Who is who.
  EXPECT_EQ(onBall.gameObject->name(), "Ground");
  // The members named "other" describe the receiver's own side, here the ball, while gameObject
  // and rigidbody describe what it hit.
  EXPECT_EQ(onBall.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(onBall.otherRigidbody, ball);
  // The ground has a collider but no body, so the ball's report has no rigidbody to name.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_EQ(onGround.rigidbody, ball);
  // The approach speed of a fall from 4.5 m (about 9.4 m/s), other side minus receiver.
  EXPECT_GT(onBall.relativeVelocity.y, 8.5f);
  // For the ball this is 0 - (-9.4) = 9.4, for the ground -9.4 - 0 = -9.4. The bound of 8.5 leaves
  // room for the speed lost to whole steps.
  EXPECT_LT(onGround.relativeVelocity.y, -8.5f);
  EXPECT_NEAR(onGround.GetContact(0).relativeVelocity.y, onGround.relativeVelocity.y, 0.5f);
  EXPECT_THROW(onBall.GetContact(onBall.contactCount()), std::out_of_range);
}

// The box starts at its resting height and is then moved clear, so one step is enough to end the
// contact. The exit must still name the other side although it has no points left to give.
TEST_F(ContactTest, ExitCarriesNoContactPoints) {
  Record(MakeGround());
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  ContactRecorder* log = Record(box->gameObject());
  Step(10);
  box->setPosition({0.0f, 4.0f});
  Step();
  const auto* exit = log->First("CollisionExit");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->collision.contactCount(), 0);
  EXPECT_EQ(exit->collision.gameObject->name(), "Ground");
}

// The zone spans y = -1 to 1 and the balls have radius 0.3, so a ball is inside while its centre
// is between 1.3 and -1.3. The first enters after falling 1.7 m and leaves after 4.3 m; the
// second, starting 1 m higher, does so after 2.7 m and 5.3 m. Those distances give the order
// expected below.
TEST_F(ContactTest, TriggerEnteredByTwoBodiesReportsEachOnceAndEachExit) {
  GameObject* zone = MakeGround({0.0f, 0.0f}, {4.0f, 2.0f}, "Zone");
  zone->GetComponent<Collider2D>()->setIsTrigger(true);
  ContactRecorder* zoneLog = Record(zone);
  Rigidbody2D* first = MakeBall({-1.0f, 3.0f}, 0.3f, "First");
  Rigidbody2D* second = MakeBall({1.0f, 4.0f}, 0.3f, "Second");
  ContactRecorder* firstLog = Record(first->gameObject());
  Step(150);  // both fall through the zone and out of it

  EXPECT_EQ(zoneLog->Sequence("First"), "TriggerEnter TriggerStay* TriggerExit");
  EXPECT_EQ(zoneLog->Sequence("Second"), "TriggerEnter TriggerStay* TriggerExit");
  EXPECT_EQ(firstLog->Sequence("Zone"), "TriggerEnter TriggerStay* TriggerExit");
  // The first ball is inside alone for a while, then both, then the second alone.
  std::vector<std::string> order;
  // Stays are left out because their number depends on the fall; only the order of enters and
  // exits across both balls matters here.
  for (const auto& e : zoneLog->events)
    if (e.kind != "TriggerStay") order.push_back(e.kind + " " + e.other);
  EXPECT_THAT(order,
              ElementsAre("TriggerEnter First", "TriggerEnter Second", "TriggerExit First", "TriggerExit Second"));
  EXPECT_EQ(zoneLog->Count("CollisionEnter"), 0);
  // Triggers do not stop what passes through.
  EXPECT_LT(first->position().y, -2.0f);
  EXPECT_LT(second->position().y, -2.0f);
}

// How a box resting on the ground goes away, and whether the box's own object still hears its exit.
struct DepartureCase {
  const char* name;
  std::function<void(Rigidbody2D*)> leave;
  // False where the whole object is destroyed or switched off, true where the object stays active
  // and only its collider or body changes.
  bool boxHearsItsExit;
};

class DepartureTest : public ContactTest, public ::testing::WithParamInterface<DepartureCase> {};

// The exit must come from the departure itself, before another physics step, and the later steps
// must not report it a second time.
TEST_P(DepartureTest, EveryTouchedColliderGetsItsExitAtOnce) {
  ContactRecorder* groundLog = Record(MakeGround());
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  ContactRecorder* boxLog = Record(box->gameObject());
  std::string exitOther;
  // Follows the collider pointer during the callback instead of using the recorded name, so the
  // test covers that the departing collider can still be reached, even when it is being destroyed.
  groundLog->onEvent = [&](const ContactRecorder::Event& e) {
    if (e.kind == "CollisionExit") exitOther = e.collision.collider->gameObject()->name();  // still alive here
  };
  Step(10);
  ASSERT_EQ(groundLog->Sequence("Box"), "CollisionEnter CollisionStay*");
  std::vector<std::string> boxHeard;  // kept here: the box's recorder may be destroyed
  // Set only after the contact has settled, so boxHeard holds nothing from before the departure
  // and its first entry is the first reaction to it.
  boxLog->onEvent = [&](const ContactRecorder::Event& e) { boxHeard.push_back(e.kind + " " + e.other); };

  GetParam().leave(box);
  engine.Frame(0.0f);  // ends the frame (deferred destroys) without a physics step
  // The second argument keeps only kinds that begin with "Collision". The MadeTrigger case needs
  // this, since the same pair goes on to report trigger events.
  EXPECT_EQ(groundLog->Sequence("Box", "Collision"), "CollisionEnter CollisionStay* CollisionExit");
  EXPECT_EQ(exitOther, "Box");
  Step(20);
  EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
  EXPECT_EQ(groundLog->Sequence("Box", "Collision"), "CollisionEnter CollisionStay* CollisionExit");
  if (GetParam().boxHearsItsExit) {
    ASSERT_FALSE(boxHeard.empty());
    // Only the first entry is checked, because a box that became a trigger goes on to hear trigger
    // events after its exit.
    EXPECT_EQ(boxHeard.front(), "CollisionExit Ground");
  } else {
    // The message is evaluated only when the expectation fails, and then the list is not empty, so
    // front() is valid.
    EXPECT_TRUE(boxHeard.empty()) << boxHeard.front();
  }
  if (std::string(GetParam().name) == "MadeTrigger") {
    // Still overlapping the ground, it now reports as a trigger.
    EXPECT_EQ(groundLog->Sequence("Box", "Trigger"), "TriggerEnter TriggerStay*");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Departures, DepartureTest,
    ::testing::Values(
        DepartureCase{"Destroyed", [](Rigidbody2D* rb) { Object::Destroy(rb->gameObject()); }, false},
        DepartureCase{"DestroyedAtOnce", [](Rigidbody2D* rb) { Object::DestroyImmediate(rb->gameObject()); }, false},
        DepartureCase{"SwitchedOff", [](Rigidbody2D* rb) { rb->gameObject()->SetActive(false); }, false},
        DepartureCase{"ColliderDisabled", [](Rigidbody2D* rb) { rb->GetComponent<Collider2D>()->setEnabled(false); },
                      true},
        DepartureCase{"ColliderDestroyed",
                      [](Rigidbody2D* rb) { Object::DestroyImmediate(rb->GetComponent<Collider2D>()); }, true},
        DepartureCase{"NotSimulated", [](Rigidbody2D* rb) { rb->setSimulated(false); }, true},
        DepartureCase{"MadeTrigger", [](Rigidbody2D* rb) { rb->GetComponent<Collider2D>()->setIsTrigger(true); },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// Callbacks may change the world in any way; nothing may crash or be reported twice.
struct ChangeCase {
  // Names the test; the generator below appends it to the suite's name.
  const char* name;
  std::function<void(ContactTest&, Rigidbody2D* box, GameObject* ground)> change;
};

class CallbackChangeTest : public ContactTest, public ::testing::WithParamInterface<ChangeCase> {};

// The change runs from inside the box's enter callback, while contacts are being reported. The
// test asks that the remaining steps complete and that the box does not enter the ground again.
TEST_P(CallbackChangeTest, CallbacksMayChangeTheWorld) {
  GameObject* ground = MakeGround();
  // A Ref tests false once its object is destroyed, which lets the code after the steps tell
  // whether the box's body survived its case.
  Ref<GameObject> groundRef(ground);
  Record(ground);
  Rigidbody2D* box = MakeBox({0.0f, 1.0f});
  Ref<Rigidbody2D> boxRef(box);
  ContactRecorder* log = Record(box->gameObject());
  int changes = 0;
  log->onEvent = [&](const ContactRecorder::Event& e) {
    // The counter goes up only for an enter with the ground, as the earlier conditions
    // short-circuit. The first one reads 0 and runs the change; a second would read 1 and return,
    // but would still make the final count 2 and fail the test.
    if (e.kind != "CollisionEnter" || e.other != "Ground" || changes++ > 0) return;
    // Must stay the last statement: some cases destroy the box, and with it the recorder that
    // holds this handler.
    GetParam().change(*this, boxRef.get(), groundRef.get());
  };
  Step(60);
  EXPECT_EQ(changes, 1);
  // Skipped when the case destroyed the body, whether alone or with its object. Otherwise the
  // recorder is looked up again through the live body.
  if (boxRef) {
    EXPECT_LE(boxRef->GetComponent<ContactRecorder>()->Count("CollisionEnter", "Ground"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CallbackChangeTest,
    ::testing::Values(
        ChangeCase{"DestroyOtherAtOnce",
                   [](ContactTest&, Rigidbody2D*, GameObject* g) { Object::DestroyImmediate(g); }},
        ChangeCase{"DestroySelfAtOnce",
                   [](ContactTest&, Rigidbody2D* b, GameObject*) { Object::DestroyImmediate(b->gameObject()); }},
        ChangeCase{"DestroySelfLater",
                   [](ContactTest&, Rigidbody2D* b, GameObject*) { Object::Destroy(b->gameObject()); }},
        ChangeCase{"SwitchOtherOff", [](ContactTest&, Rigidbody2D*, GameObject* g) { g->SetActive(false); }},
        ChangeCase{"DisableOwnCollider",
                   [](ContactTest&, Rigidbody2D* b, GameObject*) { b->GetComponent<Collider2D>()->setEnabled(false); }},
        ChangeCase{"RemoveOwnBody", [](ContactTest&, Rigidbody2D* b, GameObject*) { Object::DestroyImmediate(b); }},
        ChangeCase{"BecomeKinematic",
                   [](ContactTest&, Rigidbody2D* b, GameObject*) { b->setBodyType(RigidbodyType2D::Kinematic); }},
        ChangeCase{"Teleport",
                   [](ContactTest&, Rigidbody2D* b, GameObject*) {
                     b->setPosition({30.0f, 3.0f});
                   }},  // off the ground
        ChangeCase{"GrowAndQuery",
                   [](ContactTest&, Rigidbody2D* b, GameObject*) {
                     // At the landing the box's centre is near y = 0.5, so the queried point lies
                     // inside it. The query must work in the middle of the callback, right after
                     // the shape was changed.
                     b->GetComponent<BoxCollider2D>()->setSize({2.0f, 2.0f});
                     EXPECT_NE(Physics2D::OverlapPoint({0.0f, 0.5f}), nullptr);
                   }},
        ChangeCase{"SpawnBodies",
                   [](ContactTest& t, Rigidbody2D*, GameObject*) {
                     // Creates bodies while contacts are being reported. Their name differs from
                     // "Ground", so one that lands on the box does not count as a second change.
                     for (int i = 0; i < 5; ++i) t.MakeBall({float(i), 3.0f}, 0.2f, "Spawned");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, TriggerHearsTheExitOfABodyDestroyedInsideIt) {
  GameObject* zone = MakeGround({0.0f, 0.0f}, {4.0f, 4.0f}, "Zone");
  zone->GetComponent<Collider2D>()->setIsTrigger(true);
  ContactRecorder* zoneLog = Record(zone);
  Rigidbody2D* ball = MakeBall({0.0f, 0.0f}, 0.3f, "Ball");
  // Without gravity the ball stays inside the zone, so the exit can only come from its
  // destruction.
  ball->setGravityScale(0.0f);
  Step(5);
  ASSERT_EQ(zoneLog->Sequence("Ball"), "TriggerEnter TriggerStay*");
  Object::Destroy(ball->gameObject());
  Step(5);
  EXPECT_EQ(zoneLog->Sequence("Ball"), "TriggerEnter TriggerStay* TriggerExit");
}

// The body's object has no collider of its own. The foot's lowest point is 0.5 + 0.25 = 0.75 below
// the body's origin, which is the height at which the body comes to rest.
TEST_F(ContactTest, CollisionCallbacksAlsoReachTheBodysObject) {
  // A collider on a child object belongs to its parent's body: both objects hear its contacts.
  MakeGround();
  GameObject* body = GameObject::Create("Body");
  body->transform()->setPosition({0.0f, 1.0f});
  body->AddComponent<Rigidbody2D>();
  ContactRecorder* bodyLog = Record(body);
  GameObject* foot = GameObject::Create("Foot", body->transform());
  foot->transform()->setLocalPosition({0.0f, -0.5f});
  foot->AddComponent<CircleCollider2D>()->setRadius(0.25f);
  ContactRecorder* footLog = Record(foot);
  Step(40);
  EXPECT_EQ(footLog->Sequence("Ground"), "CollisionEnter CollisionStay*");
  EXPECT_EQ(bodyLog->Sequence("Ground"), "CollisionEnter CollisionStay*");
  EXPECT_NEAR(body->transform()->position().y, 0.75f, 0.02f);
}

// Contacts go only to the components whose type fills the callback in; a type that takes its
// callbacks from a base class other than Component fills them in too.
struct InheritedRecorder : ContactRecorder {};
// Overrides a single callback straight from Component, as the counterpart to the recorder above,
// which overrides none itself and inherits them all.
struct EnterCounter : Component {
  void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
  int enters = 0;
};

TEST_F(ContactTest, EachCallbackReachesTheTypesThatFillItInInheritedOrNot) {
  MakeGround();
  Rigidbody2D* box = MakeBox({0.0f, 0.6f});
  auto* inherited = box->gameObject()->AddComponent<InheritedRecorder>();
  auto* counter = box->gameObject()->AddComponent<EnterCounter>();
  Step(30);
  box->setPosition({0.0f, 3.0f});
  // Five steps let the box fall only a few centimetres from y = 3, so it cannot land again and
  // raise the enter count to 2.
  Step(5);
  EXPECT_EQ(inherited->Sequence("Ground"), "CollisionEnter CollisionStay* CollisionExit");
  EXPECT_EQ(counter->enters, 1);
  // Asks about two callbacks at once, neither of which this type overrides; filling in the enter
  // callback must not claim others.
  EXPECT_FALSE(counter->HandlesContact(kCollisionStayCallback | kTriggerEnterCallback));
  EXPECT_TRUE(inherited->HandlesContact(kCollisionStayCallback));
}

TEST_F(ContactTest, DisabledComponentsHearNothing) {
  MakeGround();
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  ContactRecorder* log = Record(box->gameObject());
  // Disabled before the first step, so the enter passes unheard. It is not made up for later: once
  // enabled, the recorder starts with a stay.
  log->setEnabled(false);
  Step(10);
  EXPECT_TRUE(log->events.empty());
  log->setEnabled(true);
  Step();
  EXPECT_EQ(log->Sequence("Ground"), "CollisionStay*");
}

// A pair that nobody on either side listened to is passed over while it rests; a listener that
// comes while it touches hears it from the next step on, on whichever side it comes: the collider's
// own object, the object of the body a child collider belongs to, or the other side. A destroyed
// listener hears nothing more and the pair goes quiet again.
struct LateListener {
  const char* name;
  bool trigger;
  // Picks which of the three objects gets the recorder. The test also compares the result with the
  // ground to know which name the other side will have.
  std::function<GameObject*(GameObject* ground, GameObject* body, GameObject* foot)> where;
};

class LateListenerTest : public ContactTest, public ::testing::WithParamInterface<LateListener> {};

TEST_P(LateListenerTest, HearsAPairThatRestedUnheard) {
  GameObject* ground = MakeGround();
  ground->GetComponent<Collider2D>()->setIsTrigger(GetParam().trigger);
  GameObject* body = GameObject::Create("Body");
  // Puts the foot's lowest point at 0.7 - 0.75 = -0.05, just inside the ground, so the pair
  // touches from the start. In the trigger cases gravity is off and it stays there.
  body->transform()->setPosition({0.0f, 0.7f});
  Rigidbody2D* rb = body->AddComponent<Rigidbody2D>();
  rb->setGravityScale(GetParam().trigger ? 0.0f : 1.0f);  // resting on the floor or floating in the zone
  GameObject* foot = GameObject::Create("Foot", body->transform());
  foot->transform()->setLocalPosition({0.0f, -0.5f});
  foot->AddComponent<CircleCollider2D>()->setRadius(0.25f);
  Step(20);
  GameObject* listener = GetParam().where(ground, body, foot);
  ContactRecorder* log = Record(listener);
  Step(10);
  // The ground hears the child that owns the collider, not the parent that owns the body.
  const char* other = listener == ground ? "Foot" : "Ground";
  const std::string stay = GetParam().trigger ? "TriggerStay*" : "CollisionStay*";
  EXPECT_EQ(log->Sequence(other), stay);
  // Ten steps ran, so at most one may pass before the new listener is heard.
  EXPECT_GE(log->events.size(), 9u);
  Object::Destroy(log);
  // Destroy is deferred, so these steps let the old recorder go and the pair rest unheard before
  // the next one is added.
  Step(2);
  ContactRecorder* again = Record(listener);
  Step(3);
  rb->setPosition({0.0f, 5.0f});
  Step(3);
  // The second recorder also joins in the middle of a contact, so it hears stays and then the
  // exit, with no enter.
  EXPECT_EQ(again->Sequence(other), stay + (GetParam().trigger ? " TriggerExit" : " CollisionExit"));
}

// Each of the three places for the listener is tried once with a solid ground and once with a
// trigger.
INSTANTIATE_TEST_SUITE_P(
    Sides, LateListenerTest,
    ::testing::Values(
        LateListener{"CollisionOnTheCollider", false, [](GameObject*, GameObject*, GameObject* f) { return f; }},
        LateListener{"CollisionOnTheBody", false, [](GameObject*, GameObject* b, GameObject*) { return b; }},
        LateListener{"CollisionOnTheOtherSide", false, [](GameObject* g, GameObject*, GameObject*) { return g; }},
        LateListener{"TriggerOnTheCollider", true, [](GameObject*, GameObject*, GameObject* f) { return f; }},
        LateListener{"TriggerOnTheBody", true, [](GameObject*, GameObject* b, GameObject*) { return b; }},
        LateListener{"TriggerOnTheOtherSide", true, [](GameObject* g, GameObject*, GameObject*) { return g; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, NoExitsWhileASceneUnloads) {
  ContactRecorder* groundLog = Record(MakeGround());
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  Step(5);
  // Must come before the destruction. Without this notice, destroying a touching box at once gives
  // the ground an exit, as the DestroyedAtOnce case above expects.
  world->OnSceneUnloading(*box->gameObject()->scene());
  Object::DestroyImmediate(box->gameObject());
  EXPECT_EQ(groundLog->Count("CollisionExit"), 0);
}

}  // namespace
}  // namespace physics_test
