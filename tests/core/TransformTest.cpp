#include <gtest/gtest.h>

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
  EXPECT_FALSE(replaced->ReplaceTransform<Transform>()->HandlesContact(kAllContactCallbacks));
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
  ExpectNear(c->position(), {2, 2});
  EXPECT_NEAR(c->rotation(), 100, 1e-4f);
  ExpectNear(c->lossyScale(), {2, 2});
  c->setPosition({0, 0});
  ExpectNear(c->position(), {0, 0});
  ExpectNear(c->localPosition(), {0, 1});
  ExpectNear(p->InverseTransformPoint(p->TransformPoint({3, -1})), {3, -1});
}

TEST(TransformTest, AMirroredParentFlipsPositionsAndTurnsRotationsTheOtherWay) {
  Engine engine;
  Transform* body = GameObject::Create("Body")->transform();
  Transform* arm = GameObject::Create("Arm", body)->transform();
  arm->setLocalPosition({1, 0});
  arm->setLocalRotation(30);
  body->setLocalScale({-1, 1});
  ExpectNear(arm->position(), {-1, 0});
  EXPECT_NEAR(arm->rotation(), -30, 1e-4f);
  // The arm's own x axis, drawn through its lossy scale, points up and to the left.
  Vector2 tip = arm->TransformPoint({1, 0}) - arm->position();
  EXPECT_LT(tip.x, 0);
  EXPECT_GT(tip.y, 0);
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
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {1, 2});
  EXPECT_NEAR(b->transform()->rotation(), 0, 1e-4f);
  a->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  b->transform()->SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  // A loop is refused.
  a->transform()->SetParent(b->transform());
  b->transform()->SetParent(a->transform());
  EXPECT_EQ(b->transform()->parent(), nullptr);
}

TEST(TransformTest, FindAndSiblingOrder) {
  Engine engine;
  Transform* root = GameObject::Create("Root")->transform();
  Transform* x = GameObject::Create("X", root)->transform();
  Transform* y = GameObject::Create("Y", root)->transform();
  Transform* deep = GameObject::Create("Deep", y)->transform();
  EXPECT_EQ(root->Find("Y/Deep"), deep);
  EXPECT_EQ(root->Find("Deep"), nullptr);
  y->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), y);
  EXPECT_EQ(x->GetSiblingIndex(), 1);
}

}  // namespace
