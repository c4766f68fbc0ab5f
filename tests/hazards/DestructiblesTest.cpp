// Destructible objects, barrels, chains, pressure plates, teleporters, axes and the texture sheet,
// in the practice arena.
#include <cmath>

#include "bots/Node.h"
#include "bots/NodeTrigger.h"
#include "foundation/StaticSettings.h"
#include "hazards/AxeRotator.h"
#include "hazards/BarrelHealth.h"
#include "hazards/DoodleJump.h"
#include "hazards/ObjectHealth.h"
#include "hazards/OnOffButton.h"
#include "hazards/RotateTextureSheet.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "tests/hazards/HazardFixture.h"

namespace Brawler::Testing {
namespace {

using Obstacle::AxeRotator;
using Obstacle::BarrelHealth;
using Obstacle::ObjectHealth;

class DestructiblesTest : public HazardTest {
 protected:
  /// A crate of that health, high above the arena, woken.
  ObjectHealth* MakeCrate(engine::Vector2 at, float health, bool body = false) {
    engine::GameObject* go = Make("Crate", at);
    // A crate with a body of its own (the node triggers meet only dynamic bodies, and of the
    // "Ground" layer alone, as the crates of the levels are).
    if (body) {
      go->AddComponent<engine::Rigidbody2D>()->setGravityScale(0);
      go->setLayer(engine::LayerMask::NameToLayer("Ground"));
    }
    go->AddComponent<engine::BoxCollider2D>()->setSize({1, 1});
    go->AddComponent<engine::SpriteRenderer>();
    auto* crate = go->AddComponent<ObjectHealth>();
    crate->health = health;
    crate->percentToCrack = 50;
    crate->normalSprite = "sprites/crate.png";
    crate->crackSprite = "sprites/crate_cracked.png";
    go->SetActive(true);
    return crate;
  }

  /// A barrel under its own root, with a blast of that radius.
  BarrelHealth* MakeBarrel(engine::Vector2 at, float radius, float damage = 40) {
    engine::GameObject* root = Make("BarrelRoot", at);
    engine::GameObject* go = engine::GameObject::Create("Barrel", root->transform());
    go->AddComponent<engine::BoxCollider2D>()->setSize({0.8f, 1});
    auto* blast = go->AddComponent<engine::CircleCollider2D>();
    blast->setIsTrigger(true);
    blast->setRadius(radius);
    auto* barrel = go->AddComponent<BarrelHealth>();
    barrel->health = 10;
    barrel->damage = damage;
    barrel->explosionCol = blast;
    barrel->explosionTime = 0.2f;
    root->SetActive(true);
    return barrel;
  }
};

TEST_F(DestructiblesTest, AnObjectCracksAtItsShareAndBreaksOnceAtZero) {
  ObjectHealth* crate = MakeCrate({40, 30}, 100);
  engine.Frame(kStep);
  ASSERT_NE(crate->rend, nullptr);
  EXPECT_EQ(crate->rend->spriteName(), "sprites/crate.png");
  crate->TakeDamage(49, nullptr, 0);
  EXPECT_EQ(crate->rend->spriteName(), "sprites/crate.png") << "51 left is above half";
  crate->TakeDamage(1, nullptr, 0);
  EXPECT_EQ(crate->rend->spriteName(), "sprites/crate_cracked.png") << "cracked at exactly half";
  EXPECT_TRUE(crate->gameObject()->activeSelf());
  crate->TakeDamage(50, nullptr, 0);
  EXPECT_FALSE(crate->alive);
  EXPECT_FALSE(crate->gameObject()->activeSelf()) << "broken at 0";
  crate->TakeDamage(30, nullptr, 0);
  EXPECT_FLOAT_EQ(crate->health, -30.0f) << "a dead object takes hits but does not die again";
  const Hazards::HazardReport::Entry* entry = Hazards::HazardReport::Find("Crate");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->breaks, 1);
  EXPECT_EQ(entry->kind, "ObjectHealth");
}

TEST_F(DestructiblesTest, SwitchedOnAgainAnObjectHasItsHealthAndLookBack) {
  ObjectHealth* crate = MakeCrate({40, 30}, 100);
  engine.Frame(kStep);
  crate->TakeDamage(60, nullptr, 0);
  crate->gameObject()->SetActive(false);
  crate->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(crate->health, 100.0f);
  EXPECT_EQ(crate->rend->spriteName(), "sprites/crate.png");
}

TEST_F(DestructiblesTest, InABotGameAnObjectOnThePathGridFreesTheNodesItCoveredWhenItBreaks) {
  using ArtificialIntelligence::Path::Node;
  using ArtificialIntelligence::Path::NodeTrigger;
  StaticSettings::IsThisGameThisBot = true;
  struct Case {
    bool isCustom;
    bool freed;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.isCustom ? "on the grid" : "not on the grid");
    Node node(false, {40, 30}, 0, 0, 0);
    engine::GameObject* t = Make("Node", {40, 30});
    t->setLayer(engine::LayerMask::NameToLayer("NodeTrigger"));
    t->AddComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Kinematic);
    t->AddComponent<engine::BoxCollider2D>()->setSize({0.2f, 0.2f});
    t->GetComponent<engine::BoxCollider2D>()->setIsTrigger(true);
    t->AddComponent<NodeTrigger>()->node = &node;
    t->SetActive(true);
    ObjectHealth* crate = MakeCrate({40, 30}, 10, true);
    crate->isCustom = c.isCustom;
    Steps(2);
    EXPECT_EQ(crate->triggers.size(), c.isCustom ? 1u : 0u) << "it records the node triggers it touches";
    crate->TakeDamage(10, nullptr, 0);
    EXPECT_EQ(node.walkable, c.freed);
    engine::Object::Destroy(t);
    engine::Object::Destroy(crate->gameObject());
    engine.Frame(kStep);
  }
  StaticSettings::IsThisGameThisBot = false;
}

TEST_F(DestructiblesTest, ABarrelBlastsThreeQuartersOfASecondAfterItBreaksAndThenGoes) {
  BarrelHealth* barrel = MakeBarrel({40, 30}, 2);
  engine.Frame(kStep);
  barrel->TakeDamage(10, nullptr, 0);
  EXPECT_FALSE(barrel->alive);
  EXPECT_TRUE(barrel->gameObject()->activeSelf()) << "it stays through the fuse";
  Steps(36);  // 0.72 s
  EXPECT_EQ(barrel->blasts, 0);
  Steps(3);
  EXPECT_EQ(barrel->blasts, 1);
  EXPECT_TRUE(barrel->explosionCol->enabled());
  Steps(11);  // past the blast's 0.2 s
  EXPECT_FALSE(barrel->explosionCol->enabled());
  EXPECT_TRUE(barrel->transform()->parent()->gameObject()->activeSelf());
  Steps(16);  // past the 0.3 s after it
  EXPECT_FALSE(barrel->transform()->parent()->gameObject()->activeSelf()) << "its root is switched off";
}

TEST_F(DestructiblesTest, ABlastBreaksABarrelBesideItWhichBlastsInTurn) {
  BarrelHealth* first = MakeBarrel({40, 30}, 2);
  BarrelHealth* second = MakeBarrel({41.5f, 30}, 2);
  engine.Frame(kStep);
  first->TakeDamage(10, nullptr, 0);
  Steps(39);
  ASSERT_EQ(first->blasts, 1);
  EXPECT_FALSE(second->alive) << "the first blast broke it";
  EXPECT_EQ(second->blasts, 0);
  Steps(39);
  EXPECT_EQ(second->blasts, 1) << "0.75 s after the first";
  EXPECT_EQ(first->blasts, 1) << "a dead barrel caught in a blast does not blast again";
}

TEST_F(DestructiblesTest, AFighterInABlastIsHurtOnceHoweverManyOfItsPartsAreInIt) {
  const engine::Vector2 chest = dummy->ChestRB()->position();
  BarrelHealth* barrel = MakeBarrel(chest + engine::Vector2{0, 3}, 4, 25);
  engine.Frame(kStep);
  const float before = dummy->health;
  const float playerBefore = player->health;
  barrel->TakeDamage(10, nullptr, 0);
  Steps(40);
  ASSERT_EQ(barrel->blasts, 1);
  EXPECT_FLOAT_EQ(before - dummy->health, 25.0f);
  if (engine::Vector2::Distance(player->ChestRB()->position(), chest) > 8) {
    EXPECT_FLOAT_EQ(player->health, playerBefore) << "out of the circle";
  }
}

TEST_F(DestructiblesTest, AChainLinkLetsGoOfItsNeighboursWhenItBreaks) {
  engine::GameObject* above = Make("Above", {40, 32});
  above->AddComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Static);
  above->SetActive(true);
  engine::GameObject* go = Make("Link", {40, 31});
  auto* rb = go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->setSize({0.2f, 0.8f});
  auto* joint = go->AddComponent<engine::HingeJoint2D>();
  joint->setConnectedBody(above->GetComponent<engine::Rigidbody2D>());
  auto* link = go->AddComponent<Obstacle::ChainHealth>();
  link->health = 5;
  link->type = ObjectHealth::ObjectType::other;
  link->upperJoint = joint;
  go->SetActive(true);
  engine.Frame(kStep);
  ASSERT_NE(rb, nullptr);
  link->TakeDamage(5, nullptr, 0);
  EXPECT_FALSE(joint->enabled());
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(DestructiblesTest, APlateStaysOnWhileABodyIsOnItAndGoesOffATenthAfterTheLastLeft) {
  struct Case {
    const char* onSprite;
    const char* offSprite;
  };
  // Sprites or none, or one sprite for both states: the switch-off does not depend on the look.
  for (const Case& c :
       {Case{"sprites/on.png", "sprites/off.png"}, Case{"", ""}, Case{"sprites/one.png", "sprites/one.png"}}) {
    SCOPED_TRACE(c.onSprite);
    engine::GameObject* go = Make("Plate", {40, 30});
    go->AddComponent<engine::BoxCollider2D>()->setSize({2, 0.5f});
    go->GetComponent<engine::BoxCollider2D>()->setIsTrigger(true);
    go->AddComponent<engine::SpriteRenderer>();
    auto* plate = go->AddComponent<OnOffButton>();
    plate->onSprite = c.onSprite;
    plate->offSprite = c.offSprite;
    int raised = 0;
    const auto id = plate->ButtonPressed.Add([&raised] { ++raised; });
    go->SetActive(true);
    engine::Rigidbody2D* first = BodyBox({40, 30});
    engine::Rigidbody2D* second = BodyBox({40.5f, 30});
    Steps(10);
    EXPECT_TRUE(plate->isOn);
    EXPECT_GE(raised, 10) << "raised on entry and every physics step a body stays";
    first->setPosition({40, 40});
    Steps(10);
    EXPECT_TRUE(plate->isOn) << "another body is still on it";
    second->setPosition({40, 40});
    Steps(3);  // 0.06 s after the last left
    EXPECT_TRUE(plate->isOn);
    second->setPosition({40.5f, 30});
    Steps(2);
    second->setPosition({40, 40});
    Steps(4);  // back on within the tenth: the switch-off started over
    EXPECT_TRUE(plate->isOn);
    Steps(3);
    EXPECT_FALSE(plate->isOn);
    plate->ButtonPressed.Remove(id);
    engine::Object::Destroy(go);
    engine::Object::Destroy(first->gameObject());
    engine::Object::Destroy(second->gameObject());
    engine.Frame(kStep);
  }
}

TEST_F(DestructiblesTest, ATeleporterThrowsTowardsItsSide) {
  DoodleJump jump;
  jump.enteringDirectionType = DoodleJump::JumpDirection::Right;
  EXPECT_EQ(jump.VectorDirection(), (engine::Vector2{1, 0}));
  jump.enteringDirectionType = DoodleJump::JumpDirection::Left;
  EXPECT_EQ(jump.VectorDirection(), (engine::Vector2{-1, 0}));
}

TEST_F(DestructiblesTest, AnAxeStartedWithZeroIsHalfASecondOfCurveAheadAndDropsByEqualSteps) {
  auto makeAxe = [&](engine::Vector2 at) {
    engine::GameObject* go = Make("Axe", at);
    auto* axe = go->AddComponent<AxeRotator>();
    axe->curve = engine::AnimationCurve::Linear(0, 0, 100, 100);
    axe->timeMod = 2;
    axe->angleMod = 1;
    axe->deltaY = 5;
    axe->moveTimes = 5;
    go->SetActive(true);
    return axe;
  };
  AxeRotator* ahead = makeAxe({40, 30});
  AxeRotator* behind = makeAxe({45, 30});
  engine.Frame(kStep);  // both started from their own draws
  ahead->startMove = behind->startMove = false;
  ahead->time = behind->time = 0;
  ahead->StartMove(0);
  behind->StartMove(1);
  EXPECT_FLOAT_EQ(ahead->time - behind->time, 0.25f) << "0.5 of curve time at 2 curve seconds a second";
  for (int i = 1; i <= 6; ++i) ahead->ChangePos();
  EXPECT_NEAR(ahead->transform()->localPosition().y, 30 - 6.0f, 1e-4f) << "the sixth drop goes a unit below deltaY";
  EXPECT_EQ(ahead->drops, 6);
}

TEST_F(DestructiblesTest, AnAxeDropsOncePerSwingPastTheHorizontalAfterPassingUpright) {
  engine::GameObject* go = Make("Axe", {40, 30});
  auto* axe = go->AddComponent<AxeRotator>();
  // Up to 100 degrees and back to 0 every 2 s.
  axe->curve = engine::AnimationCurve({{0, 0}, {1, 100}, {2, 0}, {3, 100}, {4, 0}});
  axe->curve.SetLinearTangents();
  axe->deltaY = 2;
  axe->moveTimes = 2;
  go->SetActive(true);
  engine.Frame(kStep);
  axe->time = 0;
  axe->StartMove(1);
  Run(0.5f);
  EXPECT_EQ(axe->drops, 0) << "not yet past the horizontal";
  Run(1.5f);
  EXPECT_EQ(axe->drops, 1) << "past 90 degrees once on the way up";
  Run(1.0f);
  EXPECT_EQ(axe->drops, 2) << "armed again by the pass through upright";
  Run(0.3f);
  EXPECT_EQ(axe->drops, 2) << "one drop per swing";
}

TEST_F(DestructiblesTest, TheTextureSheetTurnsToTheNormal) {
  using Sheet = RotateTextureSheet;
  struct Case {
    engine::Vector2 normal;
    Sheet::rotType type;
    float degrees;
  };
  const Case cases[] = {
      {{0, 1}, Sheet::rotType::type1, 0},    {{-1, 0}, Sheet::rotType::type1, 90},
      {{1, 0}, Sheet::rotType::type1, 270},  {{0, -1}, Sheet::rotType::type1, 180},
      {{-1, 0}, Sheet::rotType::type2, -90}, {{1, 0}, Sheet::rotType::type2, 450},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Sheet::Angle(c.normal, c.type), c.degrees, 1e-3f) << c.normal.x << "," << c.normal.y;
}

}  // namespace
}  // namespace Brawler::Testing
