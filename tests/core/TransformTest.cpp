/*
 * Tests how transforms combine local values into world values along a parent chain, and how kept
 * results and change counters follow edits, reparenting and replacement. Each test constructs an
 * Engine before creating objects, which are made through static calls that don't name it. The
 * Composed helpers rebuild world values from local ones alone, giving a reference that doesn't
 * rely on what a transform has kept. Two counters run in opposite directions: version() reacts to
 * changes above a transform, changesBelow() to changes at or under it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(TransformTest, ATransformTakesNoContactCallbacks) {
  // Every object has a transform: one that took them sent every contact of every object (a
  // trigger resting in another, each physics step) through the callback machinery for nothing.
  Engine engine;
  GameObject* go = GameObject::Create("Plain");
  EXPECT_FALSE(go->transform()->HandlesContact(kAllContactCallbacks));
  GameObject* replaced = GameObject::Create("Replaced");
  // The replacement is checked separately, since it is created by another route than the transform
  // an object starts with.
  EXPECT_FALSE(replaced->ReplaceTransform<Transform>()->HandlesContact(kAllContactCallbacks));
}

TEST(TransformTest, EveryComponentSeesItsObjectsTransformAlsoAfterItIsReplaced) {
  Engine engine;
  struct Part : Component {};
  GameObject* go = GameObject::Create("Holder");
  // Added before the replacement and compared again afterwards: a component that held on to its
  // first transform pointer would fail the loop below.
  Part* before = go->AddComponent<Part>();
  EXPECT_EQ(before->transform(), go->transform());
  // A transform is itself a component, so its own transform() must lead back to itself.
  EXPECT_EQ(go->transform()->transform(), go->transform());
  Transform* replaced = go->ReplaceTransform<Transform>();
  Part* after = go->AddComponent<Part>();
  EXPECT_EQ(go->transform(), replaced);
  // The casts give the braced list a single element type; the three pointers differ in type and
  // would not deduce one.
  for (const Component* c : {static_cast<const Component*>(before), static_cast<const Component*>(after),
                             static_cast<const Component*>(replaced)})
    EXPECT_EQ(c->transform(), replaced);
}

TEST(TransformTest, WorldValuesComposeThroughParents) {
  Engine engine;
  Transform* p = GameObject::Create("P")->transform();
  Transform* c = GameObject::Create("C", p)->transform();
  p->setPosition({2, 0});
  p->setLocalRotation(90);
  p->setLocalScale({2, 2});
  c->setLocalPosition({1, 0});
  c->setLocalRotation(10);
  // The parent's scale applies first, then its turn, then its offset: (1, 0) becomes (2, 0), then
  // (0, 2), then (2, 2).
  ExpectNear(c->position(), {2, 2});
  EXPECT_NEAR(c->rotation(), 100, 1e-4f);
  ExpectNear(c->lossyScale(), {2, 2});
  c->setPosition({0, 0});
  ExpectNear(c->position(), {0, 0});
  // Setting a world position runs the same steps backwards: (0, 0) less the parent's (2, 0) is
  // (-2, 0), turned back by 90 degrees is (0, 2), and halved is (0, 1).
  ExpectNear(c->localPosition(), {0, 1});
  ExpectNear(p->InverseTransformPoint(p->TransformPoint({3, -1})), {3, -1});
}

TEST(TransformTest, AMirroredParentFlipsPositionsAndTurnsRotationsTheOtherWay) {
  Engine engine;
  Transform* body = GameObject::Create("Body")->transform();
  Transform* arm = GameObject::Create("Arm", body)->transform();
  arm->setLocalPosition({1, 0});
  arm->setLocalRotation(30);
  // Mirrored after the arm is posed, so the arm's local values stay put while its world values
  // must change: x goes from 1 to -1 and the rotation from 30 to -30.
  body->setLocalScale({-1, 1});
  ExpectNear(arm->position(), {-1, 0});
  EXPECT_NEAR(arm->rotation(), -30, 1e-4f);
  // The arm's own x axis, drawn through its lossy scale, points up and to the left.
  Vector2 tip = arm->TransformPoint({1, 0}) - arm->position();
  EXPECT_LT(tip.x, 0);
  EXPECT_GT(tip.y, 0);
  // Writing a world rotation has to undo the mirror as well, so -45 in the world is stored as 45
  // locally.
  arm->setRotation(-45);
  EXPECT_NEAR(arm->localRotation(), 45, 1e-4f);
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseAndActivity) {
  Engine engine;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform()->setPosition({5, 5});
  a->transform()->setLocalRotation(45);
  b->transform()->setPosition({1, 2});
  // SetParent without a second argument keeps the world pose, so the local values are recomputed:
  // under a parent turned by 45 degrees, b stays at (1, 2) with world rotation 0.
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {1, 2});
  EXPECT_NEAR(b->transform()->rotation(), 0, 1e-4f);
  a->SetActive(false);
  // b was never switched off itself; it is inactive only through its parent, which is why
  // detaching it makes it active again.
  EXPECT_FALSE(b->activeInHierarchy());
  b->transform()->SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  // A loop is refused.
  a->transform()->SetParent(b->transform());
  // a is now under b, so putting b under a would close a ring and make walks up the parents
  // endless. The call leaves b as a root.
  b->transform()->SetParent(a->transform());
  EXPECT_EQ(b->transform()->parent(), nullptr);
}

// The world pose composed afresh from the local values up the chain, to hold the kept one against.
Matrix2D ComposedWorld(const Transform* t) {
  Matrix2D m = Matrix2D::TRS(t->localPosition(), t->localRotation(), t->localScale());
  // Walking upwards, each parent's matrix is multiplied on the left so that it applies after
  // everything below it.
  for (const Transform* p = t->parent(); p; p = p->parent())
    m = Matrix2D::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

// Each mirroring parent (one negative axis) turns the rotations below it the other way.
float ComposedRotation(const Transform* t) {
  if (!t->parent()) return t->localRotation();
  float sign = 1.0f;
  // Only ancestors decide the sign, not the transform's own scale, and two mirrors cancel. With
  // the top at 35 degrees and scale (-2, 1), an unturned middle and a low one at 20, the result is
  // 35 - 20 = 15.
  for (const Transform* p = t->parent(); p; p = p->parent())
    if ((p->localScale().x < 0) != (p->localScale().y < 0)) sign = -sign;
  return ComposedRotation(t->parent()) + sign * t->localRotation();
}

// Scales multiply axis by axis with rotations ignored. Under a turned, unevenly scaled parent this
// is therefore only an approximation of what the full matrix does.
Vector2 ComposedScale(const Transform* t) {
  return t->parent() ? Vector2::Scale(ComposedScale(t->parent()), t->localScale()) : t->localScale();
}

TEST(TransformTest, KeptWorldValuesAndVersionsFollowEveryChangeAboveThem) {
  Engine engine;
  Transform* top = GameObject::Create("Top")->transform();
  Transform* mid = GameObject::Create("Mid", top)->transform();
  Transform* low = GameObject::Create("Low", mid)->transform();
  Transform* other = GameObject::Create("Other")->transform();
  low->setLocalPosition({1, 0});
  low->setLocalRotation(20);
  mid->setLocalPosition({0, 2});
  other->setPosition({-3, 1});
  other->setLocalRotation(-60);
  // The steps build on one another: each starts from the hierarchy the last one left, so their
  // order matters. The lambdas capture by reference, so once the middle's transform is replaced,
  // later steps and checks use the new pointer.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the top moves", [&] { top->setPosition(Vector2(4, -1)); }},
      {"the top turns", [&] { top->setLocalRotation(35); }},
      {"the top mirrors", [&] { top->setLocalScale(Vector2(-2, 1)); }},
      {"the middle is scaled", [&] { mid->setLocalScale(Vector2(1, 3)); }},
      {"the middle changes parent", [&] { mid->SetParent(other); }},
      {"the middle's new parent turns", [&] { other->setLocalRotation(10); }},
      {"the middle's transform is replaced", [&] { mid = mid->gameObject()->ReplaceTransform<Transform>(); }},
      {"the middle's parent moves again", [&] { other->setLocalPosition(Vector2(2, 2)); }},
      {"the middle is taken out", [&] { mid->SetParent(nullptr, false); }},
      {"the low one is placed in the world",
       [&] {
         // Read back inside the step, straight after the write, before the shared checks below
         // touch anything.
         low->setPosition(Vector2(7, 7));
         ExpectNear(low->position(), {7, 7});
       }},
      {"the low one's pose is written at once", [&] { low->SetPositionAndRotation(Vector2(-2, 5), 75); }},
      {"the low one is turned alone", [&] { low->setLocalRotation(-15); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Read everything first, so that the change meets kept values.
    const unsigned long before = low->version(), relative = low->version() - mid->version();
    (void)low->position();
    (void)low->InverseTransformPoint({0, 0});
    (void)mid->InverseTransformPoint({0, 0});
    change();
    // Taken after the change, so the reference follows the current parents and local values,
    // including a replaced middle.
    const Matrix2D want = ComposedWorld(low), got = low->localToWorldMatrix();
    EXPECT_NEAR(got.a, want.a, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.c, want.c, 1e-5f);
    EXPECT_NEAR(got.d, want.d, 1e-5f);
    ExpectNear(low->position(), {want.tx, want.ty});
    ExpectNear(low->TransformPoint({1, 1}), want.MultiplyPoint({1, 1}));
    // The kept inverses (the low one's and its parent's) follow too.
    ExpectNear(low->InverseTransformPoint(want.MultiplyPoint({1, 1})), {1, 1});
    // The middle is checked through its own inverse too: world point ComposedWorld(mid) * (-2, 3)
    // must come back as (-2, 3).
    ExpectNear(mid->InverseTransformPoint(ComposedWorld(mid).MultiplyPoint({-2, 3})), {-2, 3});
    EXPECT_NEAR(low->rotation(), ComposedRotation(low), 1e-4f);
    ExpectNear(low->lossyScale(), ComposedScale(low));
    // Anyone keeping a result derived from the low one can compare versions to learn that it is
    // stale, even when the change happened two levels up.
    EXPECT_NE(low->version(), before);
    // The step's text decides this check: descriptions starting with "the low" change the low one
    // itself and are exempt. For the others, the low one's version must move by exactly as much as
    // its parent's, so the difference reveals whether it moved relative to that parent. Unsigned
    // subtraction keeps this valid across a wrap.
    if (std::string(what).rfind("the low", 0) != 0) {
      EXPECT_EQ(low->version() - mid->version(), relative) << "only something above the low one moved";
    }
  }
}

TEST(TransformTest, ChangesBelowCountEveryChangeAtOrUnderATransformAndNothingElse) {
  Engine engine;
  Transform* top = GameObject::Create("Top")->transform();
  Transform* mid = GameObject::Create("Mid", top)->transform();
  Transform* low = GameObject::Create("Low", mid)->transform();
  Transform* other = GameObject::Create("Other")->transform();
  GameObject::Create("Spare", mid);
  struct Change {
    const char* what;
    std::function<void()> change;
    // Addresses of the test's variables rather than transforms, because one step replaces the
    // middle's transform and another clears the low one. The variable still identifies the same
    // place in the hierarchy.
    std::vector<Transform**> counted;  // whose count moves; the others' stays
  };
  // Counts travel upwards only: turning the top counts for the top alone. A reorder counts for the
  // parent and above, not for the moved child. Changing parent counts for the old and the new
  // chain alike, which is why top and other both appear there. Writing an equal layer and doing
  // nothing must leave every count alone.
  const std::vector<Change> changes = {
      {"the low one moves",
       [&] {
         low->setLocalPosition({1, 2});
       },
       {&low, &mid, &top}},
      {"the low one's pose is written at once",
       [&] {
         low->SetPositionAndRotation({3, 1}, 40);
       },
       {&low, &mid, &top}},
      {"the low one changes layer", [&] { low->gameObject()->setLayer(5); }, {&low, &mid, &top}},
      {"the low one is given its layer again", [&] { low->gameObject()->setLayer(5); }, {}},
      {"the top moves", [&] { top->setLocalRotation(30); }, {&top}},
      {"the middle's children change order", [&] { low->SetAsFirstSibling(); }, {&mid, &top}},
      {"the middle goes to another parent", [&] { mid->SetParent(other); }, {&mid, &top, &other}},
      {"the middle's transform is replaced",
       [&] { mid = mid->gameObject()->ReplaceTransform<Transform>(); },
       {&mid, &other}},
      {"the low one is destroyed",
       [&] {
         // The pointer is cleared because the transform goes away with its object; the null checks
         // in the loop below then skip it, in this step and the following one.
         Object::DestroyImmediate(low->gameObject());
         low = nullptr;
       },
       {&mid, &other}},
      {"nothing", [] {}, {}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<Transform**, unsigned long>> before;
    for (Transform** t : {&top, &mid, &low, &other})
      if (*t) before.emplace_back(t, (*t)->changesBelow());
    c.change();
    // Looks each transform up again through its variable. For the replaced middle this compares
    // the new transform's count with the old one's, so a replacement may not show the count its
    // predecessor had.
    for (const auto& [t, count] : before) {
      if (!*t) continue;
      const bool counted = std::find(c.counted.begin(), c.counted.end(), t) != c.counted.end();
      // Tests only whether a count moved, not by how much, and checks both directions: a missing
      // change and an unwanted one each fail.
      EXPECT_EQ((*t)->changesBelow() != count, counted) << (*t)->gameObject()->name();
    }
  }
}

TEST(TransformTest, APoseWrittenAtOnceIsThePositionAndRotationSetOneAfterTheOther) {
  Engine engine;
  // The second parent both mirrors and scales unevenly. At 40 degrees, a world rotation of -70 is
  // -110 locally under the plain parent but 110 under the mirrored one, give or take full turns.
  for (Vector2 parentScale : {Vector2{1, 1}, Vector2{-1, 2}}) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->setPosition({3, -2});
    parent->setLocalRotation(40);
    parent->setLocalScale(parentScale);
    Transform* apart = GameObject::Create("Apart", parent)->transform();
    Transform* together = GameObject::Create("Together", parent)->transform();
    apart->setPosition({1.5f, 4});
    apart->setRotation(-70);
    together->SetPositionAndRotation({1.5f, 4}, -70);
    // Compared exactly rather than within a tolerance: the combined write must give the very same
    // floats as the two separate ones.
    EXPECT_EQ(together->localPosition().x, apart->localPosition().x);
    EXPECT_EQ(together->localPosition().y, apart->localPosition().y);
    EXPECT_EQ(together->localRotation(), apart->localRotation());
    // Without a parent, world and local values coincide, so the given numbers must be stored
    // unchanged, with no rounding from a conversion.
    Transform* root = GameObject::Create("Root")->transform();
    root->SetPositionAndRotation({-4, 9}, 12);
    EXPECT_EQ(root->localPosition().x, -4);
    EXPECT_EQ(root->localPosition().y, 9);
    EXPECT_EQ(root->localRotation(), 12);
  }
}

TEST(TransformTest, FindAndSiblingOrder) {
  Engine engine;
  Transform* root = GameObject::Create("Root")->transform();
  Transform* x = GameObject::Create("X", root)->transform();
  Transform* y = GameObject::Create("Y", root)->transform();
  Transform* deep = GameObject::Create("Deep", y)->transform();
  EXPECT_EQ(root->Find("Y/Deep"), deep);
  // Find follows the path one level of children at a time and does not search deeper, so a
  // grandchild needs its parent's name in the path.
  EXPECT_EQ(root->Find("Deep"), nullptr);
  y->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), y);
  // Moving Y to the front shifts X from 0 to 1; the others keep their relative order.
  EXPECT_EQ(x->GetSiblingIndex(), 1);
}

}  // namespace
