// The older attachable bubbles and the defensible shield, which nothing in the game starts: what
// they do by themselves on a scene object (switching off without a parent, the parent's layer as
// mask, the touches of the shock, thorns and mirror kinds), their timed work and end when called,
// and the defensible shield's split of a hit between defence and health.
#include <cmath>
#include <limits>

#include "fighters/Health.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/AttachableShields.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/DefensibleShield.h"

namespace Brawler::Testing {
namespace {

class AttachableShieldsTest : public GunTest {
 protected:
  void SetUp() override {
    GunTest::SetUp();
    engine.Frame(kFrame);  // the fighters start
    dummy->current->type = Targets::TargetType::Bot;
  }

  /// A bubble of kind T on `parent` (none: a root object), with a look and an end effect.
  template <class T>
  T* Attach(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("OldBubble");
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent);
    engine::GameObject* look = engine::GameObject::Create("Look");
    look->transform()->SetParent(go->transform());
    engine::GameObject* end = engine::GameObject::Create("End");
    end->transform()->SetParent(go->transform());
    auto* endEffect = end->AddComponent<engine::ParticleSystem>();
    endEffect->main().duration = 0.5f;
    T* bubble = go->AddComponent<T>();
    bubble->mainEffect = look;
    bubble->endEffect = endEffect;
    go->transform()->setLocalRotation(30);
    go->SetActive(true);
    return bubble;
  }

  engine::Collider2D* Part(Person::Player* fighter, const char* name) {
    return fighter->transform()->Find(name)->gameObject()->GetComponent<engine::Collider2D>();
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine::Time::fixedDeltaTime());
  }
};

TEST_F(AttachableShieldsTest, EnabledItTakesItsParentsLayerOrSwitchesOffWithoutOne) {
  auto* loose = Attach<Shields::LightningShield>(nullptr);
  EXPECT_FALSE(loose->gameObject()->activeSelf()) << "a bubble on no fighter switches itself off";

  auto* zap = Attach<Shields::LightningShield>(player->transform());
  ASSERT_TRUE(zap->gameObject()->activeSelf());
  EXPECT_EQ(zap->parent.get(), player->transform());
  EXPECT_EQ(zap->mask, 1 << player->gameObject()->layer());
  EXPECT_FLOAT_EQ(zap->transform()->localRotation(), 0);
  EXPECT_FALSE(zap->endEffect->gameObject()->activeSelf());
  EXPECT_EQ(Attach<Shields::SpinesShield>(player->transform())->mask, 1 << player->gameObject()->layer());
  EXPECT_EQ(Attach<Shields::MirrorShield>(player->transform())->mask, 1 << player->gameObject()->layer());
}

TEST_F(AttachableShieldsTest, ShockZapsEveryLimbTouchAndThornsStingChestsWithTheirStoredValues) {
  auto* zap = Attach<Shields::LightningShield>(player->transform());
  zap->damage = 7;
  zap->force = 50;
  zap->OnTriggerEnter2D(Part(player, "UpperArmL"));                  // its own fighter: nothing
  zap->OnTriggerEnter2D(dummy->GetComponent<engine::Collider2D>());  // a chest: not the shock's
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100);
  zap->OnTriggerEnter2D(Part(dummy, "Head"));
  zap->OnTriggerEnter2D(Part(dummy, "UpperArmL"));  // no hold between zaps
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100 - 2 * 7);
  EXPECT_FLOAT_EQ(player->GetHealth(), 100);

  dummy->SetHealth(100);
  auto* thorns = Attach<Shields::SpinesShield>(player->transform());
  thorns->damage = 4;
  thorns->OnTriggerEnter2D(Part(dummy, "UpperArmL"));                    // a limb: not the thorns'
  thorns->OnTriggerEnter2D(player->GetComponent<engine::Collider2D>());  // its own layer
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100);
  thorns->OnTriggerEnter2D(dummy->GetComponent<engine::Collider2D>());
  thorns->OnTriggerEnter2D(dummy->GetComponent<engine::Collider2D>());
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100 - 2 * 4);
  EXPECT_FLOAT_EQ(player->GetHealth(), 100);
}

TEST_F(AttachableShieldsTest, TheMirrorOnlyPushesABulletAway) {
  auto* mirror = Attach<Shields::MirrorShield>(player->transform());
  mirror->force = 400;
  // A projectile part hanging under its launcher, to the bubble's right.
  engine::GameObject* launcher = engine::GameObject::Create("Launcher");
  launcher->transform()->setPosition(mirror->transform()->position() + engine::Vector2{1.5f, 0});
  engine::GameObject* shot = engine::GameObject::Create("Shot");
  shot->transform()->SetParent(launcher->transform());
  shot->transform()->setPosition(launcher->transform()->position());
  auto* body = shot->AddComponent<engine::Rigidbody2D>();
  body->setGravityScale(0);
  auto* col = shot->AddComponent<engine::CircleCollider2D>();
  col->setRadius(0.1f);
  const float dummyHealth = dummy->GetHealth();
  mirror->OnTriggerEnter2D(col);
  Steps(1);
  EXPECT_NEAR(body->velocity().x, 0, 1e-3) << "no bullet: no push";
  shot->AddComponent<Weapons::CollisionEffectsController>();
  mirror->OnTriggerEnter2D(col);
  Steps(1);
  EXPECT_GT(body->velocity().x, 1) << "pushed away from the bubble";
  EXPECT_FLOAT_EQ(player->GetHealth(), 100);
  EXPECT_FLOAT_EQ(dummy->GetHealth(), dummyHealth);
}

TEST_F(AttachableShieldsTest, CalledItWorksItsTimeThenEndsOnceAndCallsBack) {
  auto* bubble = Attach<Shields::BasicShield>(player->transform());
  int ended = 0;
  const float step = engine::Time::fixedDeltaTime();
  bubble->ActivateShield(5 * step, [&] { ++ended; });
  Steps(4);
  EXPECT_FALSE(bubble->Ending());
  EXPECT_TRUE(bubble->mainEffect->activeSelf());
  Steps(2);
  ASSERT_TRUE(bubble->Ending()) << "the time is up after five physics steps";
  EXPECT_FALSE(bubble->mainEffect->activeSelf()) << "the look hides while the end plays";
  EXPECT_TRUE(bubble->endEffect->gameObject()->activeSelf());
  bubble->ShieldAbort([&] { ended += 10; });  // an end already runs: not a second one
  Run(0.6f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(bubble->gameObject()->activeSelf());
  EXPECT_EQ(bubble->transform()->parent(), nullptr);
  EXPECT_TRUE(bubble->mainEffect->activeSelf()) << "the look is back for the next use";

  // Switched off in the middle of its work, a bubble never ends by itself.
  auto* cut = Attach<Shields::BasicShield>(player->transform());
  cut->ActivateShield(2 * step, [&] { ++ended; });
  cut->gameObject()->SetActive(false);
  Run(1.0f);
  EXPECT_EQ(ended, 1);
}

TEST(DefensibleShieldTest, TheDefenceTakesItsShareWhileAnyIsLeftAndTheHealthTheRest) {
  struct Case {
    float defence, absorb, health, hit;
    float defenceAfter, healthAfter;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case c : {Case{50, 40, 100, 10, 46, 94}, Case{0, 40, 100, 10, 0, 90}, Case{50, 40, 0, 10, 46, 0},
                       Case{5, 100, 100, 10, -5, 100}, Case{50, 150, 100, 10, 40, 100},  // never heals
                       Case{50, 40, 100, -10, 50, 100}, Case{50, 40, 100, nan, 50, 100}}) {
    Defence::Shield shield;
    shield.SetDefence(c.defence);
    shield.SetAbsorb(c.absorb);
    shield.SetHealth(c.health);
    shield.TakeDamage(c.hit, nullptr, 0);
    EXPECT_FLOAT_EQ(shield.Defence(), c.defenceAfter) << c.defence << " " << c.absorb << " " << c.hit;
    EXPECT_FLOAT_EQ(shield.Health(), c.healthAfter) << c.defence << " " << c.absorb << " " << c.hit;
  }
  Defence::Shield shield;
  shield.ModifyDefence(3);
  shield.ModifyHealth(-2);
  EXPECT_FLOAT_EQ(shield.Defence(), 3);
  EXPECT_FLOAT_EQ(shield.Health(), -2);
}

}  // namespace
}  // namespace Brawler::Testing
