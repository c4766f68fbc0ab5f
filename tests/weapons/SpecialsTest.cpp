// The hero specials on the practice arena's player: the damage rule's order (Witcher and Wonder
// Woman shields, Rick's pull), each hero's rule (Aquaman's water shield, the Witcher's bonus, Wonder
// Woman's count, Rick's teleport and re-arming, Deadpool's heal), the Witcher and Wonder shields going
// back to the pool, and Jack's shots at the nearest living opponent.
#include <limits>

#include "fighters/Health.h"
#include "match/SpawnInLevelBounds.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "tests/weapons/GunFixture.h"
#include "tests/weapons/LevelBoundsStandIn.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/JackBonus.h"
#include "weapons/SpecialsCon.h"

namespace Brawler::Testing {
namespace {

using Weapons::SpecialsCon;

class SpecialsTest : public GunTest {
 protected:
  void SetUp() override {
    GunTest::SetUp();
    if (LevelSettings* active = LevelSettings::Active())
      if (auto game = LevelSettings::LoadAsset()) active->specials = game->specials;
    engine.Frame(kFrame);
  }

  const SpecialSetup& Tuning() const { return LevelSettings::Active()->specials; }

  /// The player becomes that hero.
  SpecialsCon* Become(SpecialType type) {
    auto* s = player->gameObject()->AddComponent<SpecialsCon>();
    s->specialType = type;
    engine.Frame(kFrame);
    return s;
  }
};

TEST_F(SpecialsTest, TheWitchersBonusGivesHealthAndAShieldThatIgnoresEveryHitThenGoesBackToThePool) {
  SpecialsCon* witcher = Become(SpecialType::Witcher);
  player->SetHealth(50);
  Weapons::WitcherBonusMultiplicator::HeraltBonus(player);
  EXPECT_FLOAT_EQ(player->GetHealth(), 50 + Tuning().witcherHealthBonus);
  ASSERT_TRUE(witcher->WitcherShieldUp());
  engine::GameObject* shield = witcher->witcherShield->gameObject();
  const float held = player->GetHealth();
  player->lastDamage = 3;
  player->TakeDamage(40, nullptr, 0);
  EXPECT_FLOAT_EQ(player->GetHealth(), held);
  EXPECT_FLOAT_EQ(player->GetLastDamage(), 3);  // nothing at all happened
  // A second bonus while the shield is up adds health but no second shield.
  Weapons::WitcherBonusMultiplicator::HeraltBonus(player);
  EXPECT_EQ(witcher->witcherShield->gameObject(), shield);
  Run(Tuning().witcherShieldTime + 0.2f);
  EXPECT_FALSE(witcher->WitcherShieldUp());
  EXPECT_FALSE(shield->activeSelf());
  const float now = player->GetHealth();
  player->TakeDamage(10, nullptr, 0);
  EXPECT_FLOAT_EQ(player->GetHealth(), now - 10);
  // The next bonus raises a shield again.
  Weapons::WitcherBonusMultiplicator::HeraltBonus(player);
  EXPECT_TRUE(witcher->WitcherShieldUp());
}

TEST_F(SpecialsTest, WonderWomansEveryThirdHitRaisesAShieldThatTakesTheNextHit) {
  ASSERT_EQ(Tuning().hitsToBlock, 3);
  SpecialsCon* ww = Become(SpecialType::WonderWoman);
  struct Step {
    bool hurts, shieldAfter;
  };
  float expected = 100;
  int i = 0;
  for (const Step s : {Step{true, false}, Step{true, false}, Step{true, true}, Step{false, false}, Step{true, false},
                       Step{true, false}, Step{true, true}}) {
    ++i;
    player->TakeDamage(5, nullptr, 0);
    if (s.hurts) expected -= 5;
    EXPECT_FLOAT_EQ(player->GetHealth(), expected) << "hit " << i;
    EXPECT_EQ(ww->WonderShieldUp(), s.shieldAfter) << "hit " << i;
  }
}

TEST_F(SpecialsTest, AquamansWaterShieldRisesOnceAtItsHealthAndTakesItsShareUntilSpent) {
  SpecialsCon* aqua = Become(SpecialType::Aquaman);
  player->TakeDamage(10, nullptr, 0);  // full health: no shield, no absorption
  EXPECT_FLOAT_EQ(player->GetHealth(), 90);
  EXPECT_FALSE(aqua->AquaManShieldMade());
  player->TakeDamage(90 - Tuning().healthToEnable, nullptr, 0);
  ASSERT_TRUE(aqua->AquaManShieldMade());
  const float share = Tuning().shieldAbsorb / 100;
  const float before = player->GetHealth();
  player->TakeDamage(10, nullptr, 0);
  EXPECT_FLOAT_EQ(player->GetHealth(), before - 10 * (1 - share));
  EXPECT_FLOAT_EQ(aqua->aquaManShieldHealth, Tuning().shieldHealth - 10 * share);
  // Spent, it takes nothing more and never rises again.
  aqua->aquaManShieldHealth = 0.001f;
  player->TakeDamage(2, nullptr, 0);
  const float spent = player->GetHealth();
  player->TakeDamage(4, nullptr, 0);
  EXPECT_FLOAT_EQ(player->GetHealth(), spent - 4);
  engine::GameObject* water = aqua->aquaShield.get();
  player->SetHealth(5);
  player->TakeDamage(1, nullptr, 0);
  EXPECT_EQ(aqua->aquaShield.get(), water);
}

TEST_F(SpecialsTest, DeadpoolHealsOnItsClockNeverAboveTheStartAndNotOnceDead) {
  Become(SpecialType::Deadpool);
  player->SetHealth(100 - Tuning().hpToHeal * 2 - 1);
  Run(Tuning().healDeltaTime * 2 + 0.05f);
  EXPECT_FLOAT_EQ(player->GetHealth(), 99);
  Run(Tuning().healDeltaTime * 2);
  EXPECT_FLOAT_EQ(player->GetHealth(), player->startHealth);
  player->TakeDamage(200, nullptr, 0);
  const float dead = player->GetHealth();
  Run(Tuning().healDeltaTime * 2);
  EXPECT_FLOAT_EQ(player->GetHealth(), dead);
}

TEST_F(SpecialsTest, RickTeleportsOncePerDropImmuneMeanwhileAndHealingReArmsIt) {
  EnsureLevelBounds();
  SpecialsCon* rick = Become(SpecialType::Rick);
  Run(2.0f);  // the free places are gathered a draw a frame
  ASSERT_FALSE(rick->spawnInLevelBounds->foundPositions.empty());
  // Two places far apart, so that the second pull has one his body does not cover: of seven drawn
  // places, all six besides the first lay within a free box's reach of him about once in 300 runs.
  rick->spawnInLevelBounds->foundPositions = {{-5.0f, 10.0f}, {5.0f, 10.0f}};
  player->TakeDamage(85, nullptr, 0);
  ASSERT_TRUE(rick->isRickTeleporting);
  const float during = player->GetHealth();
  player->TakeDamage(10, nullptr, 0);
  EXPECT_FLOAT_EQ(player->GetHealth(), during);  // immune while pulled
  Run(Tuning().rickMoveTime + 0.3f);
  EXPECT_FALSE(rick->isRickTeleporting);
  EXPECT_EQ(rick->teleports, 1);
  EXPECT_NEAR(player->ChestRB()->position().x, rick->lastTeleport.x, 0.5f);
  // Another hit at 20 or less: no second pull until healed above 20.
  player->TakeDamage(2, nullptr, 0);
  EXPECT_FALSE(rick->isRickTeleporting);
  player->AddHealth(20);
  player->TakeDamage(Tuning().hpToHeal + 20, nullptr, 0);
  EXPECT_TRUE(rick->isRickTeleporting);
  Run(Tuning().rickMoveTime + 0.3f);
  EXPECT_EQ(rick->teleports, 2);
}

TEST_F(SpecialsTest, APeersTeleportTargetMustLieInsideTheLevel) {
  EnsureLevelBounds();
  SpecialsCon* rick = Become(SpecialType::Rick);
  struct Case {
    engine::Vector2 at;
    bool inside;
  };
  for (const Case c : {Case{{0, 5}, true}, Case{{11, 15}, true}, Case{{13, 5}, false}, Case{{0, -3}, false}})
    EXPECT_EQ(rick->InsideLevel(c.at), c.inside) << c.at.x << ", " << c.at.y;
}

TEST_F(SpecialsTest, AKillingBlowNeverTeleportsRick) {
  EnsureLevelBounds();
  SpecialsCon* rick = Become(SpecialType::Rick);
  Run(2.0f);
  const engine::Vector2 at = player->ChestRB()->position();
  player->TakeDamage(150, nullptr, 0);
  EXPECT_FALSE(rick->isRickTeleporting);
  Run(Tuning().rickMoveTime + 0.3f);
  EXPECT_EQ(rick->teleports, 0);
  EXPECT_NEAR(player->ChestRB()->position().x, at.x, 1.0f);
}

TEST_F(SpecialsTest, JackShootsTheNearestLivingOpponentAndNothingWithoutOne) {
  SpecialsCon* jack = Become(SpecialType::JackSparrow);
  (void)jack;
  auto* bonus = player->gameObject()->AddComponent<Weapons::JackBonus>();
  bonus->bulletPrefab.name = "Bullet";
  engine.Frame(kFrame);
  ASSERT_TRUE(bonus->isJack);
  ASSERT_EQ(bonus->bullets.size(), 3u);
  Run(Tuning().jackStartDelay + Tuning().jackShootDelay * 2 + 0.05f);
  EXPECT_GE(bonus->shots, 2);
  // The first shot flies toward the dummy.
  bool towardDummy = false;
  for (auto& b : bonus->bullets)
    if (b && b->gameObject()->activeSelf())
      if (auto* rb = b->GetComponent<engine::Rigidbody2D>()) towardDummy |= rb->velocity().x > 0;
  EXPECT_TRUE(towardDummy);
  dummy->SetHealth(0);
  dummy->alive = false;
  Run(0.1f);
  const int before = bonus->shots;
  Run(Tuning().jackShootDelay * 3);
  EXPECT_EQ(bonus->shots, before);
}

// Harley's hammer falls on a head that stands below her holder on the other side's layer, and no
// second time while the first is still in the air, whatever lies below then.
TEST_F(SpecialsTest, HarleysHammerFallsOnAHeadBelowAndNotAgainWhileInTheAir) {
  holder->specialType = SpecialType::HarleyQueen;
  engine::GameObject* hammer = engine::GameObject::Create("Hammer");
  hammer->SetActive(false);
  holder->harleyHammer = hammer;
  const LayerSetup& layers = LevelSettings::Active()->layerMask;
  engine::GameObject* head = engine::GameObject::Create("Head");
  head->setLayer(player->gameObject()->layer() == layers.bodyLayer ? layers.enemyBodyLayer : layers.bodyLayer);
  head->AddComponent<engine::BoxCollider2D>()->setSize({0.4f, 0.4f});
  const engine::Vector2 above = holder->transform()->position();
  head->transform()->setPosition(above + engine::Vector2{3, -2});  // aside: nothing happens
  Run(0.1f);
  EXPECT_TRUE(holder->harleyCanHit);
  EXPECT_FALSE(hammer->activeSelf());
  head->transform()->setPosition(holder->transform()->position() + engine::Vector2{0, -2});
  Run(0.1f);
  EXPECT_FALSE(holder->harleyCanHit);
  EXPECT_TRUE(hammer->activeSelf());
  // Ready again while the hammer still flies: the head below draws no second blow.
  holder->harleyCanHit = true;
  head->transform()->setPosition(holder->transform()->position() + engine::Vector2{0, -2});
  Run(0.1f);
  EXPECT_TRUE(holder->harleyCanHit);
  hammer->SetActive(false);
  head->transform()->setPosition(holder->transform()->position() + engine::Vector2{0, -2});
  Run(0.1f);
  EXPECT_FALSE(holder->harleyCanHit);
}

}  // namespace
}  // namespace Brawler::Testing
