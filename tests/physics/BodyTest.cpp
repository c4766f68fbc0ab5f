// Rigid bodies: transforms and bodies agree, kinematic platforms carry, constraints, mass and
// switches, and bad numbers stay out of the simulation.
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsFixture {};

/// Moves its body along x with MovePosition every physics step.
class PlatformMover : public Component {
 public:
  // In units per second; at 0.02 s a step this makes 0.04 per step.
  float speed = 2.0f;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody2D>();
    // The target is counted from where the body is now, so the moves add up step after step.
    rb->MovePosition(rb->position() + Vector2{speed * Time::fixedDeltaTime(), 0.0f});
  }
};

TEST_F(BodyTest, KinematicPlatformCarriesABox) {
  Rigidbody2D* platform = MakeBox({0.0f, 0.0f}, {6.0f, 0.5f}, "Platform");
  // A kinematic body ignores gravity and the weight of the box, so only the mover moves it.
  platform->setBodyType(RigidbodyType2D::Kinematic);
  platform->gameObject()->AddComponent<PlatformMover>();
  // The platform's top is at 0.25 and the box reaches 0.5 below its centre, so it rests at 0.75.
  // It starts 0.01 higher and drops onto the platform.
  Rigidbody2D* box = MakeBox({0.0f, 0.76f}, {1.0f, 1.0f}, "Box");
  ContactRecorder* log = Record(box->gameObject());
  Step(50);  // friction gets the box up to the platform's 2 m/s within half a second
  const float boxBefore = box->position().x;
  Step(50);
  // 100 steps of 0.04 make 4.
  EXPECT_NEAR(platform->position().x, 4.0f, 0.01f);
  EXPECT_NEAR(platform->velocity().x, 0.0f, 1e-4f);         // a move leaves no velocity behind
  EXPECT_NEAR(box->position().x - boxBefore, 2.0f, 0.05f);  // carried along the whole second
  EXPECT_NEAR(box->velocity().x, 2.0f, 0.05f);
  EXPECT_NEAR(box->position().y, 0.75f, 0.03f);
  // One enter followed by stays: an exit in the log would mean that the box lost touch with the
  // platform while riding on it.
  EXPECT_EQ(log->Sequence("Platform"), "CollisionEnter CollisionStay*");
}

TEST_F(BodyTest, MoveRotationTurnsWithinOneStep) {
  Rigidbody2D* bar = MakeBox({0.0f, 0.0f}, {2.0f, 0.2f}, "Bar");
  bar->setBodyType(RigidbodyType2D::Kinematic);
  bar->MoveRotation(30.0f);
  Step();
  EXPECT_NEAR(bar->rotation(), 30.0f, 1e-3f);
  // The object's transform has to show the turn after the same step as the body.
  EXPECT_NEAR(bar->transform()->rotation(), 30.0f, 1e-3f);
  // Leftover angular velocity would keep the bar turning in later steps.
  EXPECT_NEAR(bar->angularVelocity(), 0.0f, 1e-4f);
}

TEST_F(BodyTest, QueuedMovesOfEveryKindArriveInOneStep) {
  Rigidbody2D* wall = MakeBox({0.0f, 0.0f}, {1.0f, 1.0f}, "Wall");
  // A static body never moves by itself, yet a queued move still has to place it.
  wall->setBodyType(RigidbodyType2D::Static);
  Rigidbody2D* lift = MakeBox({5.0f, 0.0f}, {1.0f, 1.0f}, "Lift");
  lift->setBodyType(RigidbodyType2D::Kinematic);
  Rigidbody2D* gone = MakeBox({10.0f, 0.0f}, {1.0f, 1.0f}, "Gone");
  gone->setBodyType(RigidbodyType2D::Kinematic);
  // A position and a rotation are queued for the same body; neither may push the other out.
  wall->MovePosition({0.0f, 3.0f});
  wall->MoveRotation(45.0f);
  lift->MovePosition({5.0f, 2.0f});
  lift->MoveRotation(10.0f);
  lift->MovePosition({5.0f, 1.0f});  // the last target counts
  gone->MovePosition({10.0f, 4.0f});
  Object::DestroyImmediate(gone->gameObject());  // its queued move goes with it
  Step();
  EXPECT_NEAR(Vector2::Distance(wall->position(), {0.0f, 3.0f}), 0.0f, 1e-4f);
  EXPECT_NEAR(wall->rotation(), 45.0f, 1e-3f);
  EXPECT_NEAR(Vector2::Distance(lift->position(), {5.0f, 1.0f}), 0.0f, 1e-4f);
  EXPECT_NEAR(lift->rotation(), 10.0f, 1e-3f);
  // Compared exactly, because the transform takes its position from the body.
  EXPECT_EQ(lift->transform()->position(), lift->position());
  // Once there it stays: a move leaves no velocity behind, and none is queued again.
  Step(5);
  EXPECT_NEAR(Vector2::Distance(lift->position(), {5.0f, 1.0f}), 0.0f, 1e-4f);
  EXPECT_NEAR(lift->velocity().magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(lift->angularVelocity(), 0.0f, 1e-4f);
}

TEST_F(BodyTest, BodyMovesItsObjectAndAHandMoveMovesTheBody) {
  Rigidbody2D* ball = MakeBall({0.0f, 10.0f});
  ball->setVelocity({1.0f, 0.0f});
  // 25 steps are half a second: 0.5 along x and a fall of a little over 1.2, which puts the ball
  // below 9.
  Step(25);
  EXPECT_EQ(ball->transform()->position(), ball->position());
  EXPECT_LT(ball->position().y, 9.0f);
  // Taken before the hand move, because the expected position after the next step is worked out
  // from it.
  const Vector2 velocity = ball->velocity();
  ball->transform()->setPosition({-5.0f, 20.0f});  // by hand
  EXPECT_NEAR(ball->position().x, 0.5f, 0.05f);    // the body follows at the next step
  Step();
  EXPECT_NEAR(ball->position().x, -5.0f + velocity.x * 0.02f, 1e-3f);
  // Gravity changes the velocity first, and the new velocity then moves the body. With a fall
  // speed of about 4.9 that is (-4.9 - 0.196) * 0.02, or about 0.1 below 20.
  EXPECT_NEAR(ball->position().y, 20.0f + (velocity.y - 9.81f * 0.02f) * 0.02f, 1e-3f);  // kept its velocity
  ball->transform()->setPosition({3.0f, 30.0f});
  Physics2D::SyncTransforms();  // or at once
  // No Step has run since the hand move, so SyncTransforms alone brought the body here.
  EXPECT_EQ(ball->position(), Vector2(3.0f, 30.0f));
}

TEST_F(BodyTest, ChildrenFollowTheirBody) {
  Rigidbody2D* body = MakeBox({0.0f, 5.0f}, {1.0f, 1.0f}, "Body");
  // Without gravity and angular drag the body stays at (0, 5) and keeps its turning speed, so the
  // end pose can be worked out exactly.
  body->setGravityScale(0.0f);
  body->setAngularDrag(0.0f);
  GameObject* arm = GameObject::Create("Arm", body->transform());
  arm->transform()->setLocalPosition({2.0f, 0.0f});
  arm->AddComponent<CircleCollider2D>()->setRadius(0.25f);  // part of the body
  // A collider on a child object without a body of its own belongs to the nearest body above it.
  EXPECT_EQ(arm->GetComponent<Collider2D>()->attachedRigidbody(), body);
  GameObject* child = GameObject::Create("ChildBody", body->transform());
  // This is (0, 2) in the world. If the parent's turn carried it along, it would end at (3, 5), so
  // its height tells the two apart.
  child->transform()->setLocalPosition({0.0f, -3.0f});  // out of the arm's way
  Rigidbody2D* childBody = child->AddComponent<Rigidbody2D>();
  childBody->setBodyType(RigidbodyType2D::Kinematic);
  child->AddComponent<CircleCollider2D>()->setRadius(0.25f);

  body->setCenterOfMass({0.0f, 0.0f});  // turn about the object's origin (the arm would shift it)
  // In degrees per second: 50 steps are one second and so 90 degrees. The arm, 2 to the right of
  // the body, ends 2 above it at (0, 7).
  body->setAngularVelocity(90.0f);
  Step(50);  // a quarter turn
  EXPECT_NEAR(body->rotation(), 90.0f, 0.5f);
  EXPECT_NEAR(arm->transform()->position().x, 0.0f, 0.05f);
  EXPECT_NEAR(arm->transform()->position().y, 7.0f, 0.05f);
  // The arm's shape in the world has to arrive there too, not just its transform.
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 7.0f}), arm->GetComponent<Collider2D>());
  // A body below another keeps its own motion; a hand move of the parent takes it along.
  EXPECT_NEAR(child->transform()->position().y, 2.0f, 0.05f);
  body->setAngularVelocity(0.0f);
  EXPECT_TRUE(childBody->IsSleeping());  // resting bodies keep their pose as well
  // A shift of 10 along x only, so the child body should go from (0, 2) to (10, 2).
  body->transform()->setPosition({10.0f, 5.0f});
  Step();
  EXPECT_NEAR(childBody->position().x, 10.0f, 0.05f);
  EXPECT_NEAR(childBody->position().y, 2.0f, 0.05f);
}

TEST_F(BodyTest, ShapesUnderAStillBodyFollowEveryChangeMadeToThemByHand) {
  // The world looks over a body's colliders only when something at or below the body changed: a
  // static holder of many trigger boxes costs nothing while it stays. Each change here is made to
  // a collider of a holder that has rested for a while.
  world->IgnoreLayerCollision(8, 9, true);
  GameObject* holder = GameObject::Create("Holder");
  holder->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
  GameObject* group = GameObject::Create("Group", holder->transform());
  auto makeBox = [&](const char* name, Transform* parent, Vector2 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->setLayer(8);
    // The position is set after the parent, so it is a place in the world wherever the parent is.
    go->transform()->setPosition(at);
    go->AddComponent<BoxCollider2D>()->setSize({1.0f, 1.0f});
    return go->GetComponent<Collider2D>();
  };
  Collider2D* a = makeBox("A", holder->transform(), {0.0f, 0.0f});
  Collider2D* b = makeBox("B", group->transform(), {3.0f, 0.0f});
  Collider2D* c = makeBox("C", holder->transform(), {6.0f, 0.0f});
  c->setIsTrigger(true);
  Rigidbody2D* ball = MakeBall({6.0f, 0.0f}, 0.2f, "Ball");
  // Layers 8 and 9 ignore each other, so the ball lies inside C without a trigger event until C
  // changes layer.
  ball->gameObject()->setLayer(9);
  ball->setGravityScale(0.0f);
  // 0.001 per step. The 20 steps of this test move the ball 0.02, far from C's edge 0.5 away.
  ball->setVelocity({0.0f, 0.05f});  // awake, and inside C for the whole test
  ContactRecorder* seen = Record(ball->gameObject());
  Step(5);
  // ASSERT, because the later checks say nothing unless the shapes were in place to begin with.
  ASSERT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), a);
  ASSERT_EQ(Physics2D::OverlapPoint({3.0f, 0.0f}), b);
  ASSERT_EQ(seen->Count("TriggerEnter"), 0) << "the layers of C and the ball do not meet";

  a->transform()->setLocalPosition({0.0f, 10.0f});
  Step(3);
  // The old place must be empty as well, or a stale shape was left behind.
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 10.0f}), a) << "a box moved by hand";

  // B itself is not touched; its place (3, 0) under the group becomes (3, -10).
  group->transform()->setLocalPosition({0.0f, -10.0f});
  Step(3);
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, -10.0f}), b) << "a box whose parent between it and the body moved";

  // Layer 10 is not among the ignored pairs. Nothing moves here, so the change of layer alone has
  // to bring the event.
  c->gameObject()->setLayer(10);
  Step(3);
  EXPECT_EQ(seen->Count("TriggerEnter", "C"), 1) << "a trigger that changed to a layer the ball meets";

  b->transform()->SetParent(nullptr);
  // These steps let the world take in that B has left the body, so the move below is tested on a
  // collider without a body.
  Step(3);
  b->transform()->setPosition({20.0f, 0.0f});
  Step(3);
  EXPECT_EQ(b->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({20.0f, 0.0f}), b) << "a box taken out from under the body, then moved";
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, -10.0f}), nullptr);
}

TEST_F(BodyTest, ShapesOfBodiesWhoseCollidersLieMixedInTheWorldFollowEveryChange) {
  // The world passes over a resting body's colliders as one run of neighbours in its list; here two
  // bodies' colliders lie mixed in it, with one of no body between, and the list changes (a box
  // goes, a box comes, a box changes body) while one body rests and the other changes.
  auto makeBody = [&](const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
    return go->transform();
  };
  auto makeBox = [&](const char* name, Transform* parent, Vector2 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setPosition(at);
    go->AddComponent<BoxCollider2D>()->setSize({1.0f, 1.0f});
    return go->GetComponent<Collider2D>();
  };
  Transform* holder = makeBody("Holder");
  Transform* keeper = makeBody("Keeper");
  // The order of creation does the mixing: K1 comes between H2 and H3, so the holder's colliders
  // are not one unbroken run.
  Collider2D* h1 = makeBox("H1", holder, {0.0f, 0.0f});
  Collider2D* h2 = makeBox("H2", holder, {2.0f, 0.0f});
  Collider2D* k1 = makeBox("K1", keeper, {4.0f, 0.0f});
  Collider2D* h3 = makeBox("H3", holder, {6.0f, 0.0f});
  Collider2D* loose = makeBox("Loose", nullptr, {8.0f, 0.0f});
  // Filled in by one of the changes below; until then there is no K2.
  Collider2D* k2 = nullptr;
  Step(3);
  struct Change {
    const char* what;
    std::function<void()> change;
    Vector2 point;          // after the change, this point lies in
    // A pointer to the variable, not to the collider, because K2 does not exist yet when the table
    // is built. It is read after the change has run. Null means that the point must be empty.
    Collider2D** collider;  // this collider
  };
  // The changes build on one another, so their order matters. H1 moves only after its neighbour H2
  // is gone, K2 has to be made before it can move, and K1 is moved by its first body and later by
  // its second. H2 must not be used again after it is destroyed.
  const std::vector<Change> changes = {
      {"a box of the other body moves",
       [&] {
         k1->transform()->setLocalPosition({4.0f, 10.0f});
       },
       {4.0f, 10.0f},
       &k1},
      {"a box after it in the list moves",
       [&] {
         h3->transform()->setPosition({6.0f, 10.0f});
       },
       {6.0f, 10.0f},
       &h3},
      {"a box of no body moves",
       [&] {
         loose->transform()->setPosition({8.0f, 10.0f});
       },
       {8.0f, 10.0f},
       &loose},
      {"a box goes from the middle of a run",
       [&] { Object::DestroyImmediate(h2->gameObject()); },
       {2.0f, 0.0f},
       nullptr},
      {"the box before it moves",
       [&] {
         h1->transform()->setPosition({0.0f, 10.0f});
       },
       {0.0f, 10.0f},
       &h1},
      {"a box comes to the other body",
       [&] {
         k2 = makeBox("K2", keeper, {10.0f, 0.0f});
       },
       {10.0f, 0.0f},
       &k2},
      {"and moves",
       [&] {
         k2->transform()->setPosition({10.0f, 10.0f});
       },
       {10.0f, 10.0f},
       &k2},
      {"a box changes body", [&] { k1->transform()->SetParent(holder); }, {4.0f, 10.0f}, &k1},
      {"and moves with its new body's others resting",
       [&] {
         k1->transform()->setPosition({4.0f, 20.0f});
       },
       {4.0f, 20.0f},
       &k1},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    // Several steps, so that bodies left alone have come to rest again before the next change.
    Step(3);
    EXPECT_EQ(Physics2D::OverlapPoint(c.point), c.collider ? *c.collider : nullptr);
  }
  // K1 began under the keeper; its new parent has to decide which body it belongs to.
  EXPECT_EQ(k1->attachedRigidbody(), holder->gameObject()->GetComponent<Rigidbody2D>());
}

TEST_F(BodyTest, MirroredObjectsHaveMirroredShapes) {
  GameObject* fighter = GameObject::Create("Fighter");
  // The negative scale sits on the parent, while the body and its shapes are on the child, so the
  // mirroring has to be taken from the whole chain of parents.
  fighter->transform()->setLocalScale({-1.0f, 1.0f});
  GameObject* part = GameObject::Create("Part", fighter->transform());
  // Without gravity the part stays at the origin and the points below can be read straight from
  // the shapes' own numbers.
  part->AddComponent<Rigidbody2D>()->setGravityScale(0.0f);
  auto* box = part->AddComponent<BoxCollider2D>();
  box->setOffset({1.0f, 0.0f});
  box->setSize({0.5f, 0.5f});
  // A right triangle pointing right, made mirrored: it points left.
  auto* wedge = part->AddComponent<PolygonCollider2D>();
  // Mirrored, the corners are (-2, 1), (-3, 1) and (-2, 2). Mirroring also reverses the direction
  // in which the points run round the shape.
  wedge->setPoints({{2.0f, 1.0f}, {3.0f, 1.0f}, {2.0f, 2.0f}});
  Step();
  EXPECT_EQ(Physics2D::OverlapPoint({-1.0f, 0.0f}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), nullptr);
  // Inside, as the distances from the right-angled corner add up to 0.2 + 0.2, less than 1. The
  // next point gives 0.1 + 0.8 and is inside too; the last gives 0.8 + 0.8 and lies beyond the
  // slanted side.
  EXPECT_EQ(Physics2D::OverlapPoint({-2.2f, 1.2f}), wedge);
  EXPECT_EQ(Physics2D::OverlapPoint({-2.1f, 1.8f}), wedge);
  EXPECT_EQ(Physics2D::OverlapPoint({-2.8f, 1.8f}), nullptr);
  // Facing right again at run time.
  fighter->transform()->setLocalScale({1.0f, 1.0f});
  Step();
  EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({-1.0f, 0.0f}), nullptr);
  EXPECT_NEAR(box->bounds().center.x, 1.0f, 1e-4f);
  EXPECT_NEAR(box->bounds().size.x, 0.5f, 1e-4f);
}

TEST_F(BodyTest, ScaledObjectsHaveScaledShapes) {
  GameObject* big = GameObject::Create("Big");
  big->transform()->setLocalScale({2.0f, 3.0f});
  auto* circle = big->AddComponent<CircleCollider2D>();  // radius 0.5, scaled by the larger axis
  Bounds b = circle->bounds();
  // The radius is 0.5 * 3 = 1.5, so the circle is 3 wide even along x, where the scale is only 2.
  // A circle stays round.
  EXPECT_NEAR(b.size.x, 3.0f, 1e-3f);
  auto* box = big->AddComponent<BoxCollider2D>();
  // A box is scaled along each axis by itself: 1 x 1 becomes 2 x 3. No Step has run before these
  // bounds are read.
  EXPECT_NEAR(box->bounds().size.x, 2.0f, 1e-3f);
  EXPECT_NEAR(box->bounds().size.y, 3.0f, 1e-3f);
}

// One combination of frozen axes, with the motions that should still be possible under it.
struct FreezeCase {
  const char* name;
  RigidbodyConstraints2D constraints;
  bool movesX, movesY, turns;
};

class FreezeTest : public BodyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenMotionsStay) {
  Rigidbody2D* box = MakeBox({0.0f, 5.0f}, {1.0f, 1.0f});
  box->setConstraints(GetParam().constraints);
  for (int i = 0; i < 50; ++i) {
    // Pushed anew before each step for one second. A free box of mass 1 goes about 5 along x and,
    // with 5 up against 9.81 down, about 2.4 downwards, well past the 0.5 that counts as moving.
    box->AddForce({10.0f, 5.0f});
    box->AddTorque(2.0f);
    Step();
  }
  const FreezeCase& c = GetParam();
  EXPECT_EQ(std::abs(box->position().x) > 0.5f, c.movesX);
  EXPECT_EQ(std::abs(box->position().y - 5.0f) > 0.5f, c.movesY);
  EXPECT_EQ(std::abs(box->rotation()) > 5.0f, c.turns);
  // The 0.5 above only tells moving from not moving; a frozen axis is held to the much tighter
  // 0.01.
  if (!c.movesX) {
    EXPECT_NEAR(box->position().x, 0.0f, 0.01f);
  }
  if (!c.movesY) {
    EXPECT_NEAR(box->position().y, 5.0f, 0.01f);
  }
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeTest,
    ::testing::Values(FreezeCase{"None", RigidbodyConstraints2D::None, true, true, true},
                      FreezeCase{"PositionX", RigidbodyConstraints2D::FreezePositionX, false, true, true},
                      FreezeCase{"PositionY", RigidbodyConstraints2D::FreezePositionY, true, false, true},
                      FreezeCase{"Rotation", RigidbodyConstraints2D::FreezeRotation, true, true, false},
                      FreezeCase{"Position", RigidbodyConstraints2D::FreezePosition, false, false, true},
                      FreezeCase{"All", RigidbodyConstraints2D::FreezeAll, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, FrozenBodyStaysWhereItIsMovedTo) {
  Rigidbody2D* box = MakeBox({0.0f, 5.0f});
  box->setConstraints(RigidbodyConstraints2D::FreezeAll);
  Step(10);
  // Freezing stops motion from the simulation, not a position set directly. The box must then hold
  // the new place and not be pulled back to the old one.
  box->setPosition({3.0f, 2.0f});
  Step(10);
  EXPECT_NEAR(box->position().x, 3.0f, 0.01f);
  EXPECT_NEAR(box->position().y, 2.0f, 0.01f);
  // Lifting the constraints has to let it fall again: 10 steps drop it by about 0.2.
  box->setConstraints(RigidbodyConstraints2D::None);
  Step(10);
  EXPECT_LT(box->position().y, 1.9f);
}

TEST_F(BodyTest, MassIsSetOrComesFromTheColliders) {
  Rigidbody2D* box = MakeBox({0.0f, 0.0f}, {2.0f, 1.0f});
  // Has no effect on the mass while automatic mass is off, so it stays at 1.
  box->GetComponent<Collider2D>()->setDensity(3.0f);
  EXPECT_FLOAT_EQ(box->mass(), 1.0f);
  box->setUseAutoMass(true);
  Step();
  // Area 2 * 1 times density 3 gives 6.
  EXPECT_NEAR(box->mass(), 6.0f, 1e-4f);
  box->setMass(2.0f);  // ignored while the colliders decide
  EXPECT_NEAR(box->mass(), 6.0f, 1e-4f);
  // The mass can be set by hand again once this is off.
  box->setUseAutoMass(false);
  box->setMass(2.0f);
  EXPECT_FLOAT_EQ(box->mass(), 2.0f);
  // Inertia of a 2 x 1 box of 2 kg about its centre: m (w^2 + h^2) / 12.
  EXPECT_NEAR(box->inertia(), 2.0f * 5.0f / 12.0f, 1e-4f);
  // A negative mass must never reach the simulation; the test asks only that the mass stays above
  // zero.
  box->setMass(-3.0f);
  EXPECT_GT(box->mass(), 0.0f);
}

TEST_F(BodyTest, CentreOfMassDecidesWhereAForceTurns) {
  // No gravity, so all movement below comes from the two pushes.
  world->setGravity({0.0f, 0.0f});
  Rigidbody2D* box = MakeBox({0.0f, 0.0f}, {2.0f, 1.0f});
  box->setCenterOfMass({0.5f, 0.0f});
  Step();
  EXPECT_EQ(box->centerOfMass(), Vector2(0.5f, 0.0f));
  // The body is still at the origin and not turned, so the local and the world point are the same.
  EXPECT_EQ(box->worldCenterOfMass(), Vector2(0.5f, 0.0f));
  box->AddForceAtPosition({0.0f, 10.0f}, {0.5f, 0.0f});  // through the centre: no turn
  Step(10);
  EXPECT_NEAR(box->angularVelocity(), 0.0f, 1e-3f);
  EXPECT_GT(box->velocity().y, 0.0f);
  // The box has moved since the first push, so its centre is asked for again. An impulse of 10 at
  // a distance of 1 gives a spin far above the 10 degrees per second asked for.
  box->AddForceAtPosition({0.0f, 10.0f}, box->worldCenterOfMass() + Vector2{1.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_GT(box->angularVelocity(), 10.0f);  // an impulse acts at once
  // Back to the centre that follows from the collider, which for this box is the object's origin.
  box->ResetCenterOfMass();
  EXPECT_EQ(box->centerOfMass(), Vector2(0.0f, 0.0f));
}

TEST_F(BodyTest, GravityScaleDrag) {
  // Two units apart with a radius of 0.5, so the balls never touch and each falls by itself.
  Rigidbody2D* normal = MakeBall({0.0f, 0.0f}, 0.5f, "Normal");
  Rigidbody2D* heavy = MakeBall({2.0f, 0.0f}, 0.5f, "Heavy");
  Rigidbody2D* floating = MakeBall({4.0f, 0.0f}, 0.5f, "Floating");
  Rigidbody2D* dragged = MakeBall({6.0f, 0.0f}, 0.5f, "Dragged");
  heavy->setGravityScale(2.0f);
  floating->setGravityScale(0.0f);
  dragged->setDrag(5.0f);
  Step(50);
  // All start at height 0, so the height is the distance fallen, and twice the gravity gives twice
  // the distance in the same time.
  EXPECT_NEAR(heavy->position().y, 2.0f * normal->position().y, 0.05f);
  EXPECT_FLOAT_EQ(floating->position().y, 0.0f);
  // Heights are negative here, so greater means that the dragged ball fell less than half as far.
  EXPECT_GT(dragged->position().y, 0.5f * normal->position().y);
}

TEST_F(BodyTest, SleepWakeAndSimulated) {
  MakeGround();
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  EXPECT_TRUE(StepUntil([&] { return box->IsSleeping(); }));
  box->WakeUp();
  EXPECT_TRUE(box->IsAwake());
  box->Sleep();
  EXPECT_TRUE(box->IsSleeping());
  box->AddForce({0.0f, 1.0f});  // a push wakes it
  EXPECT_TRUE(box->IsAwake());

  Rigidbody2D* ball = MakeBall({5.0f, 5.0f});
  // Taken out of the simulation, the ball does not fall; once it is back, 20 steps drop it by
  // about 0.8.
  ball->setSimulated(false);
  Step(20);
  EXPECT_FLOAT_EQ(ball->position().y, 5.0f);
  ball->setSimulated(true);
  Step(20);
  EXPECT_LT(ball->position().y, 4.5f);
}

TEST_F(BodyTest, BodyTypeSwitchesAtRunTime) {
  Rigidbody2D* ball = MakeBall({0.0f, 5.0f});
  ball->setBodyType(RigidbodyType2D::Static);
  Step(20);
  EXPECT_FLOAT_EQ(ball->position().y, 5.0f);
  // Goes from static straight to kinematic. Gravity still does nothing, but the body now follows
  // its own velocity: 1 unit per second for 50 steps is 1 unit.
  ball->setIsKinematic(true);
  ball->setVelocity({1.0f, 0.0f});
  Step(50);
  EXPECT_NEAR(ball->position().x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(ball->position().y, 5.0f);
  // Ends as a dynamic body, not as the static one it was before.
  ball->setIsKinematic(false);
  Step(20);
  EXPECT_LT(ball->position().y, 4.5f);
  EXPECT_EQ(ball->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(BodyTest, RemovingTheBodyMakesItsCollidersStatic) {
  Rigidbody2D* box = MakeBox({0.0f, 5.0f});
  Collider2D* collider = box->GetComponent<Collider2D>();
  std::vector<Collider2D*> attached;
  EXPECT_EQ(box->GetAttachedColliders(attached), 1);
  EXPECT_EQ(attached.front(), collider);
  // Destroys only the body component. The object and its collider live on, but box must not be
  // used after this.
  Object::DestroyImmediate(box);
  Step(20);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 5.0f}), collider);  // still there, no longer falling
}

TEST_F(BodyTest, UnusableNumbersAreDroppedWithALogLine) {
  MakeGround();
  Rigidbody2D* box = MakeBox({0.0f, 0.5f});
  Step(5);
  // Starts after the setup, so it counts only what the calls below report.
  LogCapture log;
  box->setVelocity({NAN, 0.0f});
  box->AddForce({INFINITY, 0.0f});
  box->AddTorque(NAN);
  box->setPosition({0.0f, NAN});
  box->MovePosition({NAN, NAN});
  box->setMass(INFINITY);
  box->setGravityScale(NAN);
  box->setCenterOfMass({INFINITY, 0.0f});
  // Eight calls above, each of which has to report its own bad number.
  EXPECT_GE(log.count(), 8);
  box->transform()->setPosition({NAN, 1.0f});  // by hand: the body stays where it was
  Step(5);
  EXPECT_TRUE(log.Contains("not finite"));
  // A usable position by hand has to be taken up again after the unusable one.
  box->transform()->setPosition({0.0f, 0.5f});
  Step(5);
  // A single NaN let in would spread to position and velocity within a step, so normal values here
  // show that none got through.
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
  EXPECT_TRUE(std::isfinite(box->velocity().x));
}

TEST_F(BodyTest, DegenerateShapesAreLeftOut) {
  LogCapture log;
  GameObject* go = GameObject::Create("Flat");
  auto* box = go->AddComponent<BoxCollider2D>();
  // No width and so no area; the line of three points below has none either.
  box->setSize({0.0f, 1.0f});
  auto* line = go->AddComponent<PolygonCollider2D>();
  line->setPoints({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
  auto* bow = go->AddComponent<PolygonCollider2D>();  // crosses itself
  bow->setPoints({{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}});
  auto* concave = go->AddComponent<PolygonCollider2D>();  // an L: cut into pieces
  // An L whose missing corner is the square from (1, 1) to (2, 2).
  concave->setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  auto* tiny = go->AddComponent<CircleCollider2D>();
  tiny->setRadius(0.0f);
  Step();
  EXPECT_EQ(box->shapeCount(), 0);
  EXPECT_EQ(line->shapeCount(), 0);
  EXPECT_EQ(tiny->shapeCount(), 0);
  // Collision shapes are convex, so the L takes more than one piece.
  EXPECT_GT(concave->shapeCount(), 1);
  // The first point is in the upright arm, the second in the missing corner, which the pieces must
  // not cover.
  EXPECT_TRUE(concave->OverlapPoint({0.5f, 1.5f}));
  EXPECT_FALSE(concave->OverlapPoint({1.5f, 1.5f}));
  EXPECT_TRUE(log.Contains("left out"));
  (void)bow;
}

}  // namespace
}  // namespace physics_test
