// The pickups in the practice arena: the shield's grant (block plus the taker side's upgrade), the
// bubbles' work time in physics steps, which colliders the shock and thorns bubbles take and the
// shock's hold, the mirror's layer table and a bullet turned back, "BData" on first and later starts
// (in a match held for its end, and read by every later boost),
// one jet at a time, the jet's time by side, the anti-gravity field's restore, the kit's clamp and who
// may take it, and a pickup granted once.
#include <filesystem>
#include <memory>

#include "fighters/Health.h"
#include "foundation/LoadManager.h"
#include "foundation/SavePoints.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/Time.h"
#include "platform/os/AtomicFile.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "progression/UpgradesData.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/AntiGrav.h"
#include "weapons/Boost.h"
#include "weapons/BoostCounter.h"
#include "weapons/BoostDataHolder.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/FirstAid.h"
#include "weapons/Shield.h"
#include "weapons/ShieldBubble.h"

namespace Brawler::Testing {
namespace {

using Upgrades::ShieldType;

// Fixture that gives the two sides different upgrade numbers, so a result shows which side's
// upgrade was used. A local shield adds 5 block, 10 absorption and 2 damage, the other side's adds
// 7, 3 and 4. Expected values are built from the loaded tuning plus these numbers, so the tests
// keep working when the tuning changes.
class PickupTest : public GunTest {
 protected:
  void SetUp() override {
    GunTest::SetUp();
    engine.Frame(kFrame);  // the fighters start (their start health is recorded)
    // The arena's own settings may lack the bubble effects and specials, so they are taken from
    // the game's asset before a test makes its first pickup. If either record is absent, the
    // arena's settings stay as they are.
    if (LevelSettings* active = LevelSettings::Active())
      if (auto game = LevelSettings::LoadAsset()) {
        active->shieldEffects = game->shieldEffects;
        active->specials = game->specials;
      }
    // The reference for expected values. A test adds the upgrade to this record's number instead
    // of writing the sum out.
    game_ = BoostData::LoadAsset();
    // An existing upgrades record is reused, and one is created only when none is found. Both
    // sides are emptied next, because the record may already hold entries and the loops below
    // append to the lists.
    upgrades =
        Upgrades::UpgradesData::Find() ? Upgrades::UpgradesData::Find() : Upgrades::UpgradesData::CreateInstance();
    upgrades->localPlayer = {};
    upgrades->otherPlayer = {};
    // The four kinds share the same upgrade numbers, so a difference between two kinds' results
    // comes from the tuning and not from here.
    for (ShieldType t : {ShieldType::basic, ShieldType::shock, ShieldType::thorns, ShieldType::mirror}) {
      Upgrades::ShieldUpgradeData local, other;
      local.type = other.type = t;
      local.hp = 5;
      local.resistance = 10;
      local.damage = 2;
      other.hp = 7;
      other.resistance = 3;
      other.damage = 4;
      upgrades->localPlayer.shieldUpgrades.push_back(local);
      upgrades->otherPlayer.shieldUpgrades.push_back(other);
    }
    // Each tuple is kind, local seconds, local healing. The other side gets three times as much:
    // the jet 1 s against 3 s, the field 2 s against 6 s, the kit 5 points against 15.
    for (auto [t, time, aid] :
         {std::tuple{Upgrades::BonusType::jetPack, 1.0f, 0.0f}, std::tuple{Upgrades::BonusType::antiGrav, 2.0f, 0.0f},
          std::tuple{Upgrades::BonusType::firstAid, 0.0f, 5.0f}}) {
      Upgrades::BonusUpgradeData local, other;
      local.type = other.type = t;
      local.time = time;
      local.hitPointAid = aid;
      other.time = time * 3;
      other.hitPointAid = aid * 3;
      upgrades->localPlayer.bonusUpgrades.push_back(local);
      upgrades->otherPlayer.bonusUpgrades.push_back(other);
    }
  }

  /// A pickup of that template, lying far from the fighters (its trigger touches nobody).
  template <class T>
  T* Make(const std::string& prefab) {
    // A missing template is reported with EXPECT and a null result, because ASSERT cannot be used
    // in a function that returns a value. Callers check the pointer where they need a clean stop.
    engine::GameObject* go = engine::Prefabs::Instantiate(prefab, engine::Vector2{0, 40}, 0);
    EXPECT_NE(go, nullptr) << prefab;
    return go ? go->GetComponent<T>() : nullptr;
  }

  // Each frame is as long as one physics step, so a test can count a duration in steps rather than
  // in seconds.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine::Time::fixedDeltaTime());
  }

  /// The dummy counts as a bot: it takes the other side's upgrades.
  void DummyIsBot() { dummy->current->type = Targets::TargetType::Bot; }

  std::shared_ptr<BoostData> game_;
  Upgrades::UpgradesData* upgrades = nullptr;
};

// Covers the four kinds and both sides, with the grant called directly instead of by touch. For a
// basic shield the player must end with the tuning's block plus 5 and the dummy with the same
// block plus 7.
TEST_F(PickupTest, AShieldGivesItsBlockPlusTheTakerSidesUpgradeAndAPercentageAbsorption) {
  DummyIsBot();
  // The values hp and absorb are the final ones expected on the fighter, upgrade included; absorb
  // is a percentage from 0 to 100.
  struct Case {
    Person::Player* taker;
    ShieldType type;
    float hp, absorb;
  };
  const auto& b = *game_;
  for (const Case c : {Case{player, ShieldType::basic, b.BasicShield.hp + 5, b.BasicShield.absorb + 10},
                       Case{dummy, ShieldType::basic, b.BasicShield.hp + 7, b.BasicShield.absorb + 3},
                       Case{player, ShieldType::shock, b.LightningShield.hp + 5, b.LightningShield.absorb + 10},
                       Case{dummy, ShieldType::thorns, b.SpinesShield.hp + 7, b.SpinesShield.absorb + 3},
                       Case{player, ShieldType::mirror, b.MirrorShield.hp + 5, b.MirrorShield.absorb + 10}}) {
    // The kind picks the template's suffix, so ShieldType::shock loads "Pickup_ShieldShock".
    auto* pickup = Make<Weapons::Shield>("Pickup_Shield" + std::string(c.type == ShieldType::basic    ? "Basic"
                                                                       : c.type == ShieldType::shock  ? "Shock"
                                                                       : c.type == ShieldType::thorns ? "Thorns"
                                                                                                      : "Mirror"));
    ASSERT_NE(pickup, nullptr);
    engine.Frame(kFrame);
    pickup->SetShield(c.taker);
    const std::string what = c.taker->gameObject()->name() + " " + EnumName(c.type);
    EXPECT_FLOAT_EQ(c.taker->shieldHealth, c.hp) << what;
    EXPECT_FLOAT_EQ(c.taker->shieldAbsorbPercent, c.absorb) << what;
    // Two classes are called Shield: Weapons::Shield is the pickup on the ground,
    // HealthSystem::Shield the bubble on the fighter. The fighter holds the bubble through a more
    // general type, and the cast gives null if nothing or something else is worn.
    auto* bubble = dynamic_cast<HealthSystem::Shield*>(c.taker->hashedShield.get());
    ASSERT_NE(bubble, nullptr) << what;
    EXPECT_EQ(bubble->transform()->parent(), c.taker->transform()) << what;
    EXPECT_TRUE(bubble->gameObject()->activeInHierarchy()) << what;
    // The pickup is switched off and not destroyed, so its pointer can still be used after the
    // grant.
    EXPECT_FALSE(pickup->gameObject()->activeSelf()) << what;
    // A hit takes the absorbed share off the bubble.
    const float before = c.taker->GetHealth();
    // With an absorption of 60, for example, a hit of 10 would cost the fighter 10 * (1 - 0.6) = 4
    // health, and the bubble would take the other 6.
    c.taker->TakeDamage(10, nullptr, 0);
    EXPECT_NEAR(c.taker->GetHealth(), before - 10 * (1 - c.absorb / 100), 1e-4) << what;
    // The fighters are shared between cases: the player comes up three times and the dummy twice.
    // Full health again keeps one case's damage out of the next.
    c.taker->SetHealth(100);
  }
}

// Both pickups are made before the first grant, so the second can replace a bubble that is already
// being worn.
TEST_F(PickupTest, ANewShieldReplacesTheWornBubbleAndAGrantedPickupGrantsNoMore) {
  auto* first = Make<Weapons::Shield>("Pickup_ShieldBasic");
  auto* second = Make<Weapons::Shield>("Pickup_ShieldShock");
  engine.Frame(kFrame);
  first->SetShield(player);
  auto* worn = dynamic_cast<HealthSystem::Shield*>(player->hashedShield.get());
  ASSERT_NE(worn, nullptr);
  second->SetShield(player);
  // The replaced bubble must be both switched off and detached from the fighter. Left as a child,
  // it would go on following a wearer who no longer uses it.
  EXPECT_FALSE(worn->gameObject()->activeSelf());
  EXPECT_EQ(worn->transform()->parent(), nullptr);
  // The new block replaces the old one instead of adding to it: the shock's block plus 5, with
  // nothing left over from the basic shield.
  EXPECT_FLOAT_EQ(player->shieldHealth, game_->LightningShield.hp + 5);
  // The first pickup's grant again (a repeated remote call) changes nothing.
  auto* now = player->hashedShield.get();
  // A second grant that got through would put the basic bubble and its block back. Comparing the
  // bubble's pointer as well as the block catches a swap even if the two blocks happened to be
  // equal.
  first->Grant(*player, true);
  EXPECT_EQ(player->hashedShield.get(), now);
  EXPECT_FLOAT_EQ(player->shieldHealth, game_->LightningShield.hp + 5);
}

// Calls the two remote grant handlers directly with a view id that belongs to no fighter. The
// pickup must stay ungranted and switched on, so that a later valid call can still give it away.
TEST_F(PickupTest, AGrantCallNamingNoFightersViewGrantsNothing) {
  auto* shield = Make<Weapons::Shield>("Pickup_ShieldBasic");
  auto* kit = Make<Weapons::FirstAid>("Pickup_FirstAid");
  ASSERT_TRUE(shield && kit);
  engine.Frame(kFrame);
  // The capture has to exist before the calls, since it is there to catch the messages they log.
  engine::LogCapture log;
  shield->SetShieldNetwork(987654, engine::RpcInfo{1, 1});
  kit->SetHealthNetwork(987654, engine::RpcInfo{1, 1});
  EXPECT_FALSE(shield->granted);
  EXPECT_FALSE(kit->granted);
  EXPECT_TRUE(shield->gameObject()->activeSelf() && kit->gameObject()->activeSelf()) << "both still lie there";
  // Counts are not negative, so a sum of zero means that neither kind was counted as taken.
  EXPECT_EQ(Weapons::WeaponReport::PickupsTaken("basic") + Weapons::WeaponReport::PickupsTaken("firstAid"), 0);
  EXPECT_TRUE(log.Contains("SetShieldNetwork: no fighter with view id 987654; ignored")) << log.text();
  EXPECT_TRUE(log.Contains("SetHealthNetwork: no fighter with view id 987654; ignored")) << log.text();
}

TEST_F(PickupTest, ABubbleWorksItsTimeInPhysicsStepsThenEndsBeforeItsEndEffect) {
  auto* pickup = Make<Weapons::Shield>("Pickup_ShieldBasic");
  engine.Frame(kFrame);
  pickup->SetShield(player);
  auto* bubble = dynamic_cast<HealthSystem::Shield*>(player->hashedShield.get());
  ASSERT_NE(bubble, nullptr);
  const float step = engine::Time::fixedDeltaTime();
  // The division is cut down to whole steps. With a work time of 10 s and a step of 0.02 s, this
  // gives about 500 steps: the bubble is checked after 498 and again after 501. The margin on
  // either side absorbs rounding in the summed time.
  const int steps = static_cast<int>(game_->BasicShield.workTime / step);
  Steps(steps - 2);
  EXPECT_GT(player->shieldHealth, 0);
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  Steps(3);
  // Time is up: the end effect plays, and hits in the meantime are not absorbed.
  EXPECT_EQ(player->shieldHealth, 0);
  // The order of ending matters: the block drops to zero first, while the bubble's object is still
  // active and playing its end effect. Only later is the object switched off and detached.
  EXPECT_TRUE(bubble->IsEndPlaying());
  const float before = player->GetHealth();
  player->TakeDamage(10, nullptr, 0);
  EXPECT_FLOAT_EQ(player->GetHealth(), before - 10);
  // One second leaves room for the end effect to finish, after which the bubble must have left the
  // fighter.
  Run(1.0f);
  EXPECT_FALSE(bubble->gameObject()->activeSelf());
  EXPECT_EQ(bubble->transform()->parent(), nullptr);
}

TEST_F(PickupTest, ABubbleWhoseTimeReachesExactlyZeroEnds) {
  // Steps of a quarter second add up exactly: the time left reaches 0, not below it.
  engine::GameObject* go = engine::GameObject::Create("Bubble");
  // A bare bubble component on an empty object, without the template's parts, so the test looks at
  // the countdown alone.
  auto* bubble = go->AddComponent<HealthSystem::BasicShield>();
  // Set by hand because no pickup grants this bubble. Without a block to clear, the check for zero
  // below would pass even if the bubble never ended.
  player->shieldHealth = 10;
  const float step = engine::Time::fixedDeltaTime();
  // The bubble is given four steps of time and the test runs six, so the end may be noticed a step
  // late without failing.
  bubble->ActivateShield(*game_, {}, *player, step * 4);
  Steps(6);
  EXPECT_EQ(player->shieldHealth, 0);
  EXPECT_FALSE(go->activeSelf());
}

// Feeds colliders straight into the bubbles' trigger handlers, which makes the outcome independent
// of where the fighters stand. The player wears both bubbles, so both damages carry the local
// upgrade of 2.
TEST_F(PickupTest, ShockTakesLimbsOncePerHoldAndThornsTakeChests) {
  DummyIsBot();
  auto* shock = Make<Weapons::Shield>("Pickup_ShieldShock");
  engine.Frame(kFrame);
  shock->SetShield(player);
  auto* zap = dynamic_cast<HealthSystem::LightningShield*>(player->hashedShield.get());
  ASSERT_NE(zap, nullptr);
  // The chest collider sits on the fighter's root object, while head and arm are on its children.
  // The bubbles tell a chest from a limb by this difference.
  auto* dummyChest = dummy->GetComponent<engine::Collider2D>();
  auto* dummyHead = dummy->transform()->Find("Head")->gameObject()->GetComponent<engine::Collider2D>();
  auto* dummyArm = dummy->transform()->Find("UpperArmL")->gameObject()->GetComponent<engine::Collider2D>();
  auto* ownArm = player->transform()->Find("UpperArmL")->gameObject()->GetComponent<engine::Collider2D>();
  ASSERT_TRUE(dummyChest && dummyHead && dummyArm && ownArm);
  const float damage = game_->LightningShield.damage + 2;
  zap->OnTriggerEnter2D(ownArm);      // its own wearer's limb: nothing
  zap->OnTriggerEnter2D(dummyChest);  // a chest (no parent): not the shock's
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100);
  zap->OnTriggerEnter2D(dummyHead);
  zap->OnTriggerEnter2D(dummyArm);  // within the hold: no second zap
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100 - damage);
  // Longer than the hold, so the same arm that was ignored a moment ago is zapped now. Two zaps in
  // total leave the dummy at 100 - 2 * damage.
  Run(0.15f);
  zap->OnTriggerEnter2D(dummyArm);
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100 - 2 * damage);

  // Health is put back so that the thorns' sums start from 100 too.
  dummy->SetHealth(100);
  auto* thorns = Make<Weapons::Shield>("Pickup_ShieldThorns");
  engine.Frame(kFrame);
  thorns->SetShield(player);
  auto* sting = dynamic_cast<HealthSystem::SpinesShield*>(player->hashedShield.get());
  ASSERT_NE(sting, nullptr);
  const float thornDamage = game_->SpinesShield.damage + 2;
  sting->OnTriggerEnter2D(dummyArm);                                    // a limb: not the thorns'
  sting->OnTriggerEnter2D(player->GetComponent<engine::Collider2D>());  // its own wearer: nothing
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100);
  // The player's chest was passed in as well, so his health shows whether the thorns spare their
  // own wearer.
  EXPECT_FLOAT_EQ(player->GetHealth(), 100);
  sting->OnTriggerEnter2D(dummyChest);
  sting->OnTriggerEnter2D(dummyChest);  // no hold: every entry stings
  EXPECT_FLOAT_EQ(dummy->GetHealth(), 100 - 2 * thornDamage);
}

// The bubble is kept off its wearer by pairs of ignored colliders and not by layers, so the
// dummy's limbs can still touch it. The pairs have to be undone when the bubble is switched off.
TEST_F(PickupTest, AWornBubbleNeverMeetsItsWearersLimbsButMeetsTheOthersUntilItGoesBackToItsPool) {
  DummyIsBot();
  auto* ownArm = player->transform()->Find("UpperArmL")->gameObject()->GetComponent<engine::Collider2D>();
  auto* ownLeg = player->transform()->Find("LowerLegR")->gameObject()->GetComponent<engine::Collider2D>();
  auto* dummyArm = dummy->transform()->Find("UpperArmL")->gameObject()->GetComponent<engine::Collider2D>();
  ASSERT_TRUE(ownArm && ownLeg && dummyArm);
  for (const char* kind : {"Pickup_ShieldBasic", "Pickup_ShieldShock", "Pickup_ShieldThorns", "Pickup_ShieldMirror"}) {
    // Names the template in any failure below, since the same checks run for four kinds.
    SCOPED_TRACE(kind);
    auto* pickup = Make<Weapons::Shield>(kind);
    engine.Frame(kFrame);
    pickup->SetShield(player);
    auto* bubble = dynamic_cast<HealthSystem::Shield*>(player->hashedShield.get());
    ASSERT_NE(bubble, nullptr);
    auto* skin = bubble->GetComponent<engine::Collider2D>();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(skin, ownArm));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(skin, ownLeg));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(skin, dummyArm));
    // A few physics steps pass with the ignored pairs in force before they are undone.
    Steps(3);
    // Back in its pool the bubble may be worn by anyone: it keeps nobody apart.
    bubble->gameObject()->SetActive(false);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(skin, ownArm));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(skin, ownLeg));
  }
}

// Wearing the same bubble twice must not make its collider grow twice. If activation enlarged the
// current size by a tenth, the second use would give 1.21 times the template's size instead of
// 1.1.
TEST_F(PickupTest, AReusedThornsBubbleIsNoBigger) {
  engine::GameObject* made = engine::Prefabs::Instantiate("Bubble_thorns", engine::Vector2{0, 0}, 0);
  ASSERT_NE(made, nullptr);
  auto* thorns = made->GetComponent<HealthSystem::SpinesShield>();
  auto* capsule = made->GetComponent<engine::CapsuleCollider2D>();
  ASSERT_TRUE(thorns && capsule);
  made->transform()->SetParent(player->transform());
  thorns->ActivateShield(*game_, {}, *player, 5);
  // Taken after the first activation, because the second has to match the size in use and not the
  // template's.
  const engine::Vector2 once = capsule->size();
  made->SetActive(false);
  // A switched-off bubble does not stay with its wearer, so it is attached again before the second
  // activation, as a new grant would do.
  made->transform()->SetParent(player->transform());
  thorns->ActivateShield(*game_, {}, *player, 5);
  EXPECT_FLOAT_EQ(capsule->size().x, once.x);
  EXPECT_FLOAT_EQ(capsule->size().y, once.y);
}

TEST_F(PickupTest, TheMirrorTurnsTheOtherSidesBulletsIntoItsWearers) {
  const LayerSetup& l = LevelSettings::Active()->layerMask;
  // One row of the mirror's table: the wearer's body layer, the bullet layers it turns back, and
  // the layer a turned bullet gets. The last row expects an empty mask and -1 for a layer with no
  // entry.
  struct Case {
    int host;
    std::vector<int> turned;
    int own;
  };
  for (const Case& c : {Case{l.enemyBodyLayer,
                             {l.playerBulletLayer, l.secondPlayerBulletLayer, l.secondEnemyBulletLayer},
                             l.enemyBulletLayer},
                        Case{l.bodyLayer,
                             {l.enemyBulletLayer, l.secondPlayerBulletLayer, l.secondEnemyBulletLayer},
                             l.playerBulletLayer},
                        Case{l.secondBodyLayer,
                             {l.enemyBulletLayer, l.playerBulletLayer, l.secondEnemyBulletLayer},
                             l.secondPlayerBulletLayer},
                        Case{l.secondEnemyBodyLayer,
                             {l.enemyBulletLayer, l.secondPlayerBulletLayer, l.playerBulletLayer},
                             l.secondEnemyBulletLayer},
                        Case{18, {}, -1}}) {
    // The mask has one bit for each layer: layers 3 and 5, for example, would give 8 + 32 = 40.
    // The order of the list therefore does not matter.
    int mask = 0;
    for (int layer : c.turned) mask |= 1 << layer;
    EXPECT_EQ(HealthSystem::MirrorShield::BulletMask(c.host), mask) << "host layer " << c.host;
    EXPECT_EQ(HealthSystem::MirrorShield::OwnBulletLayer(c.host), c.own) << "host layer " << c.host;
  }

  auto* pickup = Make<Weapons::Shield>("Pickup_ShieldMirror");
  engine.Frame(kFrame);
  pickup->SetShield(player);
  auto* mirror = dynamic_cast<HealthSystem::MirrorShield*>(player->hashedShield.get());
  ASSERT_NE(mirror, nullptr);
  engine::GameObject* bullet =
      engine::Prefabs::Instantiate("Bullet", mirror->transform()->position() + engine::Vector2{1, 0}, 0);
  ASSERT_NE(bullet, nullptr);
  bullet->setLayer(l.enemyBulletLayer);
  bullet->SetActive(true);
  // A frame of zero length takes the switched-on bullet through an update without letting it fly.
  // Its velocity is set afterwards, so it is what the mirror meets.
  engine.Frame(0);
  auto* body = bullet->GetComponent<engine::Rigidbody2D>();
  // The bullet is one unit to the mirror's right and flies left, toward it. A positive x velocity
  // afterwards therefore means that it was turned back.
  body->setVelocity({-10, 0});
  mirror->OnTriggerEnter2D(bullet->GetComponent<engine::Collider2D>());
  // Turning the flight is not enough: the bullet also takes the wearer's bullet layer and names
  // the wearer as its shooter, so its later hits count as his.
  EXPECT_EQ(bullet->layer(), l.playerBulletLayer);
  EXPECT_EQ(bullet->GetComponent<Weapons::CollisionEffectsController>()->shootedUnit.get(), player->current.get());
  EXPECT_GT(body->velocity().x, 0);
  // Its own side's bullets pass through.
  bullet->setLayer(l.playerBulletLayer);
  body->setVelocity({-10, 0});
  mirror->OnTriggerEnter2D(bullet->GetComponent<engine::Collider2D>());
  EXPECT_LT(body->velocity().x, 0);
}

TEST_F(PickupTest, TheStoredBoostTuningKeepsTheFirstEditorRecordsTimesAndNewValuesElse) {
  const std::string file = Boosts::BoostDataHolder::BoostPath::GetPath() + "BData";
  // The file outlives a test run. It is removed first so that the next call really is a first
  // start, and again at the end so that other tests don't read these numbers.
  std::filesystem::remove(file);
  BoostData editor;
  editor.antigravityWorkTime = 4;
  editor.gravity = 0.2f;
  editor.jetWorkTime = 6;
  editor.amebaSpeed = 1;
  editor.firstAidHp = 99;
  editor.BasicShield.hp = 77;
  const BoostData first = Boosts::BoostDataHolder::InitializeData(&editor);
  EXPECT_TRUE(std::filesystem::exists(file));
  // A default record shows what the fields not taken from the editor should hold. Of the six set
  // above, just the two work times and the gravity come through.
  const BoostData fresh;
  EXPECT_EQ(first.antigravityWorkTime, 4);
  EXPECT_FLOAT_EQ(first.gravity, 0.2f);
  EXPECT_EQ(first.jetWorkTime, 6);
  EXPECT_EQ(first.amebaSpeed, fresh.amebaSpeed);
  EXPECT_EQ(first.firstAidHp, fresh.firstAidHp);
  EXPECT_EQ(first.BasicShield.hp, 0);
  // A later start reads the file, whatever the editor record says now.
  editor.jetWorkTime = 30;
  const BoostData later = Boosts::BoostDataHolder::InitializeData(&editor);
  EXPECT_EQ(later.jetWorkTime, 6);
  EXPECT_EQ(later.antigravityWorkTime, 4);
  // With a stored file the editor record isn't needed, so null is accepted and the file's 6 comes
  // back.
  EXPECT_EQ(Boosts::BoostDataHolder::InitializeData(nullptr).jetWorkTime, 6);
  std::filesystem::remove(file);
}

// In a match the first boost's record waits for the match's end; every later boost sees it there.
TEST_F(PickupTest, AMatchsFirstBoostTuningIsHeldForTheMatchsEndAndReadByTheNextBoosts) {
  const std::string file = Boosts::BoostDataHolder::BoostPath::GetPath() + "BData";
  std::filesystem::remove(file);
  SavePoints points;
  SavePoints::ArenaLoaded();
  // Counted once the match has begun, so a difference later can only come from the two boosts'
  // calls.
  const long before = engine::AtomicFile::Writes();
  BoostData jet;
  jet.jetWorkTime = 6;
  BoostData ameba;
  ameba.jetWorkTime = 9;
  EXPECT_EQ(Boosts::BoostDataHolder::InitializeData(&jet).jetWorkTime, 6);
  // The second boost brings its own 9 but gets the held 6: the first record of the match wins,
  // just as a file on disk would.
  EXPECT_EQ(Boosts::BoostDataHolder::InitializeData(&ameba).jetWorkTime, 6) << "the held record is the stored one";
  EXPECT_EQ(engine::AtomicFile::Writes(), before);
  EXPECT_FALSE(std::filesystem::exists(file));
  SavePoints::MatchEnded();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Boosts::BoostDataHolder::LoadData().jetWorkTime, 6);
  std::filesystem::remove(file);
}

// Every pooled boost's Awake reads the held tuning back: as deciphering its text gives it, and the text
// another save held since when there is one.
TEST_F(PickupTest, EveryBoostReadsTheHeldTuningAsItsTextReadsAndANewerHeldOne) {
  const std::string file = Boosts::BoostDataHolder::BoostPath::GetPath() + "BData";
  std::filesystem::remove(file);
  SavePoints points;
  SavePoints::ArenaLoaded();
  BoostData editor;
  // Fractions such as 0.1 have no exact binary form, so a trip through text could change their
  // last digits. These values show whether the held record reads the same as its text.
  editor.jetWorkTime = 6.125f;
  editor.antigravityWorkTime = 0.1f;
  editor.gravity = 1.2345678f;
  const BoostData first = Boosts::BoostDataHolder::InitializeData(&editor);
  BoostData decoded;
  // A value the stored record doesn't hold. If loading left this record untouched, the comparisons
  // below would fail.
  decoded.jetWorkTime = -1;
  LoadManager::LoadBinary(decoded, "BData", Boosts::BoostDataHolder::BoostPath::GetPath());
  // Comparing the records as JSON text checks every recorded field at once.
  for (int copy = 0; copy < 3; ++copy)
    EXPECT_EQ(engine::ToJsonText(Boosts::BoostDataHolder::InitializeData(&editor)), engine::ToJsonText(decoded));
  EXPECT_EQ(engine::ToJsonText(first), engine::ToJsonText(decoded));
  BoostData other;
  other.jetWorkTime = 11;
  {
    // While this object lives, the save is treated as one made for the match and is held back. Its
    // block closes before the next read.
    const SavePoints::ForMatch held;
    LoadManager::SaveBinary(other, "BData", Boosts::BoostDataHolder::BoostPath::GetPath());
  }
  // The 11 saved last must win over the 6.125 that has already been read several times, so a
  // remembered record may not outlive a newer save.
  EXPECT_EQ(Boosts::BoostDataHolder::InitializeData(&editor).jetWorkTime, 11);
  SavePoints::MatchEnded();
  EXPECT_EQ(Boosts::BoostDataHolder::LoadData().jetWorkTime, 11);
  std::filesystem::remove(file);
}

TEST_F(PickupTest, OneJetAtATimeAndAnOldJetsEndRunsOnce) {
  auto* counter = player->gameObject()->AddComponent<Boosts::BoostCounter>();
  int firstEnds = 0, secondEnds = 0, secondSteps = 0;
  engine::GameObject* firstPicture = engine::GameObject::Create("Picture1");
  // A raw pointer cannot tell that its object was destroyed. The Ref turns false when that
  // happens.
  const engine::Ref<engine::GameObject> picture(firstPicture);  // tells when the picture is gone
  counter->CountBoost([] {}, 5, [&] { ++firstEnds; }, firstPicture);
  Steps(10);
  // Starting the second flight ends the first at once, although most of its 5 s are left: its end
  // callback runs and its picture goes.
  counter->CountBoost([&] { ++secondSteps; }, 0.5f, [&] { ++secondEnds; }, nullptr);
  engine.Frame(0);
  EXPECT_EQ(firstEnds, 1);
  EXPECT_FALSE(static_cast<bool>(picture));
  EXPECT_TRUE(counter->IsBoosted());
  // The new flight lasts its own full time from now.
  const int steps = static_cast<int>(0.5f / engine::Time::fixedDeltaTime());
  Steps(steps - 1);
  EXPECT_TRUE(counter->IsBoosted());
  Steps(4);
  EXPECT_FALSE(counter->IsBoosted());
  EXPECT_EQ(secondEnds, 1);
  EXPECT_GE(secondSteps, steps);
  // A later jet does not end the finished one again.
  counter->CountBoost([] {}, 1, [] {}, nullptr);
  EXPECT_EQ(secondEnds, 1);
  EXPECT_EQ(firstEnds, 1);
}

TEST_F(PickupTest, AJetFliesTheTuningsTimePlusTheTakerSidesUpgrade) {
  DummyIsBot();
  auto* jet = Make<Boosts::Boost>("Pickup_Jet");
  ASSERT_NE(jet, nullptr);
  // The base time is read from the jet's own record, the one it flies by, and the side adds its
  // upgrade: 1 s for the player, 3 s for the bot.
  EXPECT_FLOAT_EQ(jet->JetTime(*player), jet->upgradableData.jetWorkTime + 1);
  EXPECT_FLOAT_EQ(jet->JetTime(*dummy), jet->upgradableData.jetWorkTime + 3);
  jet->JetActivation(*player);
  Steps(2);
  EXPECT_TRUE(player->isDjetBoost);
  // The test adds no counter to the player, so finding one shows that the activation put it there.
  auto* counter = player->GetComponent<Boosts::BoostCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->IsBoosted());
  // The jet on the chest while it flies.
  ASSERT_TRUE(static_cast<bool>(jet->hashedRectTransform));
  EXPECT_EQ(jet->hashedRectTransform->transform()->parent(), player->ChestRB()->transform());
  Run(jet->JetTime(*player) + 0.2f);
  EXPECT_FALSE(player->isDjetBoost);
  EXPECT_FALSE(static_cast<bool>(jet->hashedRectTransform));
}

TEST_F(PickupTest, AnAntiGravityFieldFloatsWhatIsInsideAndGivesItBack) {
  auto* field = Make<Boosts::AntiGrav>("Pickup_AntiGrav");
  ASSERT_NE(field, nullptr);
  field->transform()->setPosition(player->transform()->position() + engine::Vector2{0.5f, 0});
  // Body parts may have different gravity scales, so each part's own value is kept to compare with
  // after the field ends.
  std::vector<std::pair<engine::Rigidbody2D*, float>> before;
  for (engine::Rigidbody2D* body : player->Bodies()) before.emplace_back(body, body->gravityScale());
  engine.Frame(kFrame);
  // A collision made by hand with just the touched object filled in. It starts the field without
  // waiting for a real contact.
  engine::Collision2D touch;
  touch.gameObject = player->gameObject();
  field->OnCollisionEnter2D(touch);
  Steps(2);
  // The player stands inside the field's circle: every part of it floats.
  ASSERT_TRUE(field->isWorking);
  EXPECT_TRUE(player->isGravityBoost);
  for (auto [body, g] : before) {
    EXPECT_TRUE(field->Holds(body)) << body->gameObject()->name();
    EXPECT_FLOAT_EQ(body->gravityScale(), game_->gravity) << body->gameObject()->name();
  }
  // The player started the field, so it lasts the tuning's time plus the local 2 s; the 0.3 s is
  // slack for the end to take effect.
  Run(game_->antigravityWorkTime + 2 + 0.3f);
  EXPECT_FALSE(field->isWorking);
  EXPECT_FALSE(field->gameObject()->activeSelf());
  EXPECT_FALSE(player->isGravityBoost);
  for (auto [body, g] : before) EXPECT_FLOAT_EQ(body->gravityScale(), g) << body->gameObject()->name();
}

TEST_F(PickupTest, ABodyInTwoFieldsFloatsUntilTheLastLetsItGoAndThenHasItsOwnGravityBack) {
  // The second field once remembered the floating gravity as the body's own: when the first field
  // ended first, the body floated for good (pickups drifted up out of the arena).
  auto* first = Make<Boosts::AntiGrav>("Pickup_AntiGrav");
  auto* second = Make<Boosts::AntiGrav>("Pickup_AntiGrav");
  ASSERT_TRUE(first && second);
  first->transform()->setPosition(player->transform()->position() + engine::Vector2{0.5f, 0});
  second->transform()->setPosition(player->transform()->position() + engine::Vector2{-0.5f, 0});
  engine::Rigidbody2D* chest = player->ChestRB();
  // Read before either field starts, because inside a field the body reports the floating value.
  const float own = chest->gravityScale();
  engine.Frame(kFrame);
  // Touched by the player, the first works the player side's 2 s more; touched by the dummy (a
  // bot), the second the other side's 6 s.
  DummyIsBot();
  engine::Collision2D byPlayer, byDummy;
  byPlayer.gameObject = player->gameObject();
  byDummy.gameObject = dummy->gameObject();
  first->OnCollisionEnter2D(byPlayer);
  second->OnCollisionEnter2D(byDummy);
  Steps(2);
  ASSERT_TRUE(first->Holds(chest) && second->Holds(chest));
  // If the tuning's time were 4 s, the first field would end at 6 s and the second at 10 s. The
  // checks then fall at about 7 s, between the two ends, and at 11 s, after both.
  Run(game_->antigravityWorkTime + 2 + 1);  // the first has ended, the second works on
  ASSERT_FALSE(first->isWorking);
  ASSERT_TRUE(second->isWorking);
  EXPECT_FLOAT_EQ(chest->gravityScale(), game_->gravity) << "still inside the second field";
  EXPECT_TRUE(player->isGravityBoost);
  Run(4.0f);
  ASSERT_FALSE(second->isWorking);
  EXPECT_FLOAT_EQ(chest->gravityScale(), own);
  EXPECT_FALSE(player->isGravityBoost);
}

TEST_F(PickupTest, AJetEndingInsideAFieldFloatsOnAndTheFieldGivesTheFightersOwnGravityBack) {
  // A field that took a jet flyer once remembered the jet's gravity (none) as his own: when the
  // field let him go he floated for good.
  auto* jet = Make<Boosts::Boost>("Pickup_Jet");
  auto* field = Make<Boosts::AntiGrav>("Pickup_AntiGrav");
  ASSERT_TRUE(jet && field);
  // Kept before the jet starts, since the jet changes the gravity that the field will find on the
  // body.
  std::vector<std::pair<engine::Rigidbody2D*, float>> own;
  for (engine::Rigidbody2D* body : player->Bodies()) own.emplace_back(body, body->gravityScale());
  jet->JetActivation(*player);
  Steps(2);
  // The field is placed only now, at the flyer's present position, because he may have moved since
  // the jet started.
  field->transform()->setPosition(player->transform()->position() + engine::Vector2{0.5f, 0});
  engine.Frame(kFrame);
  engine::Collision2D touch;
  touch.gameObject = player->gameObject();
  field->OnCollisionEnter2D(touch);
  Steps(2);
  ASSERT_TRUE(field->Holds(player->ChestRB()));
  Run(jet->JetTime(*player) + 0.2f);  // the jet is over, the field works on (it lasts longer)
  ASSERT_FALSE(player->isDjetBoost);
  ASSERT_TRUE(field->isWorking);
  EXPECT_TRUE(player->isGravityBoost);
  // The jet's end must not hand back his normal gravity while the field still holds him. Each part
  // stays at the field's value until the field itself lets go.
  for (auto [body, g] : own) EXPECT_FLOAT_EQ(body->gravityScale(), game_->gravity) << body->gameObject()->name();
  Run(game_->antigravityWorkTime + 2);
  ASSERT_FALSE(field->isWorking);
  EXPECT_FALSE(player->isGravityBoost);
  for (auto [body, g] : own) EXPECT_FLOAT_EQ(body->gravityScale(), g) << body->gameObject()->name();
}

TEST_F(PickupTest, PickupsDroppedAtOneSpotLieOnTheGroundSideBySideAndSleep) {
  // Pickups meet the ground and the fighters but not one another: a spawner's drops at one point
  // once piled into a tower that never settled.
  const engine::Vector2 at = dummy->transform()->position() + engine::Vector2{4, 3};
  std::vector<engine::Rigidbody2D*> bodies;
  for (const char* kind : {"Pickup_ShieldBasic", "Pickup_FirstAid", "Pickup_Jet", "Pickup_ShieldMirror"}) {
    engine::GameObject* go = engine::Prefabs::Instantiate(kind, at, 0);
    ASSERT_NE(go, nullptr) << kind;
    bodies.push_back(go->GetComponent<engine::Rigidbody2D>());
  }
  // Time enough to fall three units, come to rest and be put to sleep by the physics.
  Run(4.0f);
  for (engine::Rigidbody2D* body : bodies) {
    // Equal heights rule out a pile, where the upper pickups would lie higher. The next check
    // rules out the other way of being level: all of them still hanging at the drop point.
    EXPECT_NEAR(body->position().y, bodies.front()->position().y, 0.05f) << body->gameObject()->name();
    EXPECT_LT(body->position().y, at.y - 1) << body->gameObject()->name() << " lies on the ground";
    EXPECT_TRUE(body->IsSleeping()) << body->gameObject()->name();
  }
}

TEST_F(PickupTest, AKitHealsByItsSideAndNeverAboveTheStartAndOnlyThePlayerTakesAKitBotsMayNot) {
  DummyIsBot();
  auto* kit = Make<Weapons::FirstAid>("Pickup_FirstAid");
  ASSERT_NE(kit, nullptr);
  // The argument picks the side: true adds the local 5 points, false the other side's 15.
  EXPECT_FLOAT_EQ(kit->Amount(true), game_->firstAidHp + 5);
  EXPECT_FLOAT_EQ(kit->Amount(false), game_->firstAidHp + 15);
  player->SetHealth(50);
  kit->SetHealth(player);
  EXPECT_FLOAT_EQ(player->GetHealth(), 50 + game_->firstAidHp + 5);
  kit->SetHealth(player);  // granted once
  EXPECT_FLOAT_EQ(player->GetHealth(), 50 + game_->firstAidHp + 5);
  // A new kit is needed because the first has been granted. The dummy is at full health, so the
  // whole amount would go over the start value and must be cut off.
  auto* full = Make<Weapons::FirstAid>("Pickup_FirstAid");
  full->SetHealth(dummy);
  EXPECT_FLOAT_EQ(dummy->GetHealth(), dummy->startHealth);

  const LayerSetup& l = LevelSettings::Active()->layerMask;
  // One touch: the layer of the touching body part, whether the kit is barred to bots, and whether
  // it should be taken. A barred kit goes to the player's body layer but not to the enemy's or the
  // second player's.
  struct Case {
    int layer;
    bool dontTakeByBot, taken;
  };
  for (const Case c :
       {Case{l.bodyLayer, true, true}, Case{l.enemyBodyLayer, true, false}, Case{l.secondBodyLayer, true, false},
        Case{l.enemyBodyLayer, false, true}, Case{l.secondEnemyBodyLayer, false, true}}) {
    auto* k = Make<Weapons::FirstAid>("Pickup_FirstAid");
    k->dontTakeByBot = c.dontTakeByBot;
    engine.Frame(kFrame);
    // The dummy's head stands in for each side in turn by borrowing its layer. The layer is put
    // back right after the touch, before the check, so the next case starts from the real one.
    engine::GameObject* part = dummy->transform()->Find("Head")->gameObject();
    const int was = part->layer();
    part->setLayer(c.layer);
    k->OnTriggerEnter2D(part->GetComponent<engine::Collider2D>());
    part->setLayer(was);
    EXPECT_EQ(k->taken, c.taken) << "layer " << c.layer << (c.dontTakeByBot ? " (not by bots)" : "");
  }
}

}  // namespace
}  // namespace Brawler::Testing

namespace Brawler::Testing {
namespace {

// Unlike the tests that call the grants directly, this one drops each pickup onto the player and
// lets the physics find the touch.
TEST_F(PickupTest, ThePlayerTakesEveryPickupKindByTouchingIt) {
  struct Case {
    const char* prefab;
    const char* kind;
  };
  for (const Case c :
       {Case{"Pickup_ShieldBasic", "basic"}, Case{"Pickup_ShieldShock", "shock"}, Case{"Pickup_ShieldThorns", "thorns"},
        Case{"Pickup_ShieldMirror", "mirror"}, Case{"Pickup_Jet", "jet"}, Case{"Pickup_Ameba", "ameba"},
        Case{"Pickup_AntiGrav", "antiGrav"}, Case{"Pickup_FirstAid", "firstAid"}}) {
    // Below full health, so the kit has something to heal when its turn comes.
    player->SetHealth(60);
    // The player's position is read anew for each kind, because an earlier jet or field may have
    // moved him.
    engine::GameObject* go =
        engine::Prefabs::Instantiate(c.prefab, player->transform()->position() + engine::Vector2{0, 0.2f}, 0);
    ASSERT_NE(go, nullptr) << c.prefab;
    Run(0.5f);
    // Several body parts can touch the pickup within the half second, yet it must be counted once.
    EXPECT_EQ(Weapons::WeaponReport::PickupsTaken(c.kind), 1) << c.prefab;
    Run(1.0f);
  }
  // The report tells what the player wears and who took what.
  const auto entry = Entry("Player");
  EXPECT_TRUE(entry.contains("shield"));
  EXPECT_TRUE(entry.contains("jet"));
  EXPECT_EQ(Weapons::WeaponReport::DescribePickups()["firstAid"]["Player"], 1);
}

}  // namespace
}  // namespace Brawler::Testing
