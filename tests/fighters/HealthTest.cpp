// The damage rule: specials, shields, the tutorial floor, the damage number, bookkeeping, healing,
// poison and how many joints a killing blow breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fighters/Dismemberment.h"
#include "fighters/FoundationServices.h"
#include "fighters/Health.h"
#include "fighters/Hit.h"
#include "fighters/IHealingNumbers.h"
#include "fighters/Target.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::HealthSystem {
namespace {

using Targets::Target;
using Targets::TargetType;

/// The number an effect template shows; every made copy reports to the same list.
class RecordedNumber : public engine::Component, public IHealingNumbers {
 public:
  // Points at the fixture's list and is filled in by the prefab builder. SetNumbers dereferences
  // it unchecked, so a copy made any other way must set it first.
  std::vector<int>* shown = nullptr;
  void SetNumbers(int num) override { shown->push_back(num); }
};

// Passes a dealt hit straight to the victim and counts how often damage is booked through
// UpdateHealth, which lets tests tell a hit that was booked from one that was dropped.
class Ledger : public engine::Component, public IHealthDamageManager {
 public:
  int updates = 0;
  bool Deal(const Hit& hit) override {
    hit.victim->TakeDamage(hit.damage, hit.collision, hit.deathForce);
    return true;
  }
  void UpdateHealth(Targets::Target*) override { ++updates; }
  void UpdateDamageAmount(Targets::Target*, Targets::Target*, float) override {}
  // Answers no, so the floor checked in TutorialFloorProtectsOnlyThePlayer has to come from the
  // loaded scene, not from here.
  bool IsTutorial() const override { return false; }
  std::vector<Targets::Target*> Targets() const override { return {}; }
  engine::NetworkView* ThisNetworkView() const override { return nullptr; }
};

// Reports neither animation as running and counts the requests to play them. The work time is kept
// to show that SetShield hands on the time from the boost data.
class FakeShield : public engine::Component, public IShield {
 public:
  int hits = 0, ends = 0;
  float workTime = 0;
  bool IsHitPlaying() const override { return false; }
  bool IsEndPlaying() const override { return false; }
  void PlayHit() override { ++hits; }
  void PlayEnd() override { ++ends; }
  void ActivateShield(const BoostData&, const Upgrades::ShieldUpgradeData&, Health&, float time) override {
    workTime = time;
  }
};

// The flags are switches a test sets beforehand, the counters record the calls Health makes. Some
// calls also change a flag, so a second hit meets the state the first one left.
class FakeSpecials : public engine::Component, public ISpecials {
 public:
  SpecialKind kind = SpecialKind::Other;
  bool witcher = false, wonder = false, rickTeleporting = false, rickTeleported = false, aquaMade = false;
  int wonderCounted = 0, wonderDisabled = 0, rickTeleports = 0, aquaShields = 0, deadpoolCancels = 0;
  SpecialKind Kind() const override { return kind; }
  // Gives the damage back unchanged, so the expected health in the tests is plain subtraction.
  float AquaMan(float damageTaken) override { return damageTaken; }
  bool WitcherShieldUp() const override { return witcher; }
  bool IsRickTeleporting() const override { return rickTeleporting; }
  bool WonderShieldUp() const override { return wonder; }
  // Clearing the flag here is what lets the next hit through in WonderShieldTakesOneHitAndIsGone.
  void DisableWonderShield() override {
    wonder = false;
    ++wonderDisabled;
  }
  void WonderWomanShield() override { ++wonderCounted; }
  bool RickTeleported() const override { return rickTeleported; }
  void SetRickTeleported(bool value) override { rickTeleported = value; }
  void RickTeleport() override {
    rickTeleported = true;
    ++rickTeleports;
  }
  bool AquaManShieldMade() const override { return aquaMade; }
  void SetAquaManShield() override {
    aquaMade = true;
    ++aquaShields;
  }
  void DisableWaterShield() override {}
  void CancelDeadpoolHeal() override { ++deadpoolCancels; }
};

class HealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both templates write to one list, so a test sees damage and heal numbers in the order they
    // appeared. The builders capture this fixture and therefore have to be unregistered in
    // TearDown, before it goes away.
    for (const char* name : {"DamageNumber", "HealNumber"}) {
      engine::Prefabs::RegisterBuilder(
          name, [this](engine::GameObject& root) { root.AddComponent<RecordedNumber>()->shown = &numbers; });
    }
    ledger = engine::GameObject::Create("Ledger")->AddComponent<Ledger>();
    health = MakeFighter("Fighter", TargetType::Player);
    health->OnValidate();
    changes = 0;
    health->onHealthChanged.Add([this] { ++changes; });
  }
  void TearDown() override {
    engine::Prefabs::UnregisterBuilder("DamageNumber");
    engine::Prefabs::UnregisterBuilder("HealNumber");
  }

  // Makes a fighter without its prefab. Health is its own `pl` or `bot`, depending on the type;
  // with `pl` cleared, a hit shows no number.
  Health* MakeFighter(const char* name, TargetType type) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<Target>()->type = type;
    Health* h = go->AddComponent<Health>();
    h->OnValidate();
    if (type == TargetType::Bot)
      h->bot = h;
    else
      h->pl = h;
    // Recorded by hand, after OnValidate has had its say on the health. Left at 0, it would keep
    // heals from having any effect.
    h->startHealth = h->health;
    return h;
  }

  // Loads an empty scene under the given name. The builder is removed after the zero-length frame,
  // so it is still registered if the load is carried out during that frame.
  void LoadScene(const std::string& name) {
    engine::SceneLibrary::RegisterBuilder(name, [](engine::Scene&) {});
    engine::SceneManager::LoadScene(name);
    engine.Frame(0.0f);
    engine::SceneLibrary::UnregisterBuilder(name);
  }

  // Declared first, so it is built before the other members and destroyed after them. The ledger
  // and health pointers below refer to components on its objects and own nothing.
  engine::Engine engine;
  Testing::ScopedTuning tuning;
  std::vector<int> numbers;
  Ledger* ledger = nullptr;
  Health* health = nullptr;
  int changes = 0;
};

TEST_F(HealthTest, HitOfZeroShowsNothingButIsBookedAndAnnounced) {
  // A leftover value, so that the 0 expected below proves the hit overwrote it.
  health->lastDamage = 7;
  health->TakeDamage(0, nullptr, 0);
  EXPECT_TRUE(numbers.empty());
  EXPECT_EQ(health->GetLastDamage(), 0);
  EXPECT_EQ(health->GetHealth(), 100);
  EXPECT_EQ(ledger->updates, 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(HealthTest, ANegativeHitFromTheNetworkIsRefusedAndHealsNobody) {
  health->SetHealth(40);
  engine::LogCapture log;
  // Were it applied, 40 - (-60) would bring the fighter to 100.
  health->TakeDamageNetworkCall(-60, {}, {}, 0, 0, engine::RpcInfo{1, 1});
  EXPECT_EQ(health->GetHealth(), 40);
  EXPECT_TRUE(log.Contains("negative damage would heal the fighter"));
}

TEST_F(HealthTest, OverkillShowsTheHealthThatWasLeft) {
  health->SetHealth(12);
  health->TakeDamage(30, nullptr, 0);
  // The number is capped at the 12 that were left, but the health itself is not: 12 - 30 leaves
  // -18.
  EXPECT_EQ(numbers, std::vector<int>{12});
  EXPECT_FLOAT_EQ(health->GetHealth(), -18);
  // Nothing more to show once health is gone.
  health->TakeDamage(5, nullptr, 0);
  EXPECT_EQ(numbers.size(), 1u);
}

TEST_F(HealthTest, DamageNumbersRoundHalvesToEven) {
  health->TakeDamage(2.5f, nullptr, 0);
  health->TakeDamage(3.5f, nullptr, 0);
  health->TakeDamage(0.4f, nullptr, 0);
  // 2.5 goes down to 2 and 3.5 up to 4. The 0.4 hit still shows a 0, unlike a hit of exactly 0,
  // which shows nothing.
  EXPECT_EQ(numbers, (std::vector<int>{2, 4, 0}));
}

TEST_F(HealthTest, ThingsThatAreNoFighterShowNoNumber) {
  health->pl = nullptr;
  health->TakeDamage(10, nullptr, 0);
  EXPECT_TRUE(numbers.empty());
  EXPECT_EQ(health->GetHealth(), 90);
}

TEST_F(HealthTest, ShieldSplitsByItsPercentageEvenBeyondItsRest) {
  auto* shieldObject = engine::GameObject::Create("Shield");
  auto* shield = shieldObject->AddComponent<FakeShield>();
  // Health and absorption are the block's plus the upgrade's.
  BoostData data;
  data.BasicShield = {3, 40, 8};
  Upgrades::ShieldUpgradeData upgrade;
  upgrade.hp = 2;
  upgrade.resistance = 10;
  health->SetShield(data, upgrade, shieldObject, Upgrades::ShieldType::basic);
  EXPECT_EQ(shield->workTime, 8);
  EXPECT_FLOAT_EQ(health->shieldHealth, 5);
  EXPECT_FLOAT_EQ(health->shieldAbsorbPercent, 50);
  // The shield has 3 + 2 = 5 health and absorbs 40 + 10 = 50 percent. Of 40 damage it takes 20
  // although it has 5 left, ending at -15; the other 20 reach the fighter and count as its last
  // damage. A shield used up this way plays its end and not its hit.
  health->TakeDamage(40, nullptr, 0);
  EXPECT_FLOAT_EQ(health->shieldHealth, -15);
  EXPECT_FLOAT_EQ(health->GetHealth(), 80);
  EXPECT_FLOAT_EQ(health->GetLastDamage(), 20);
  EXPECT_EQ(shield->ends, 1);
  EXPECT_EQ(shield->hits, 0);
}

TEST_F(HealthTest, ShieldWithHealthLeftPlaysItsHit) {
  auto* shieldObject = engine::GameObject::Create("Shield");
  auto* shield = shieldObject->AddComponent<FakeShield>();
  BoostData data;
  data.LightningShield.hp = 50;
  data.LightningShield.absorb = 25;
  data.LightningShield.workTime = 8;
  // The shock type selects the LightningShield block, and the empty upgrade adds nothing to it.
  health->SetShield(data, {}, shieldObject, Upgrades::ShieldType::shock);
  // A quarter of 20 is 5: the shield goes from 50 to 45 and the fighter takes the other 15.
  health->TakeDamage(20, nullptr, 0);
  EXPECT_FLOAT_EQ(health->shieldHealth, 45);
  EXPECT_FLOAT_EQ(health->GetHealth(), 85);
  EXPECT_EQ(shield->hits, 1);
}

TEST_F(HealthTest, TutorialFloorProtectsOnlyThePlayer) {
  LoadScene(Health::kProtectedTutorialScene);
  // Both fighters are made after the load, so they belong to the protected scene.
  Health* player = MakeFighter("Player", TargetType::Player);
  Health* bot = MakeFighter("Bot", TargetType::Bot);
  struct Case {
    Health* who;
    float damage;
    float expected;
  };
  // From 1.5, a hit of 0.6 would leave 0.9: the player keeps the full 1.5 instead of being clamped
  // to a floor, while the bot drops to 0.9. A hit of 0.4 leaves 1.1 and goes through. The last
  // damage is recorded even when the health is spared.
  for (Case c : {Case{player, 0.6f, 1.5f}, Case{player, 0.4f, 1.1f}, Case{bot, 0.6f, 0.9f}}) {
    c.who->SetHealth(1.5f);
    c.who->TakeDamage(c.damage, nullptr, 0);
    EXPECT_FLOAT_EQ(c.who->GetHealth(), c.expected) << c.who->gameObject()->name() << " hit " << c.damage;
    EXPECT_FLOAT_EQ(c.who->GetLastDamage(), c.damage);
  }
}

TEST_F(HealthTest, WitcherShieldDropsTheWholeHit) {
  auto* specials = engine::GameObject::Create("Specials")->AddComponent<FakeSpecials>();
  specials->witcher = true;
  health->specials = specials;
  // Must still be 3 afterwards: this shield ends the hit before anything is recorded, shown,
  // booked or announced, whereas a hit of 0 is still booked and announced.
  health->lastDamage = 3;
  health->TakeDamage(25, nullptr, 0);
  EXPECT_EQ(health->GetHealth(), 100);
  EXPECT_EQ(health->GetLastDamage(), 3);
  EXPECT_TRUE(numbers.empty());
  EXPECT_EQ(ledger->updates, 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(HealthTest, WonderShieldTakesOneHitAndIsGone) {
  auto* specials = engine::GameObject::Create("Specials")->AddComponent<FakeSpecials>();
  specials->wonder = true;
  health->specials = specials;
  health->TakeDamage(25, nullptr, 0);
  EXPECT_EQ(health->GetHealth(), 100);
  EXPECT_EQ(specials->wonderDisabled, 1);
  EXPECT_EQ(specials->wonderCounted, 0);
  // With the shield down, the hit costs health and is also counted through WonderWomanShield; the
  // blocked one was not.
  health->TakeDamage(25, nullptr, 0);
  EXPECT_EQ(health->GetHealth(), 75);
  EXPECT_EQ(specials->wonderCounted, 1);
}

TEST_F(HealthTest, SpecialsThresholds) {
  auto* specials = engine::GameObject::Create("Specials")->AddComponent<FakeSpecials>();
  specials->kind = SpecialKind::Aquaman;
  health->specials = specials;
  const float aquaAt = FoundationServices::Settings().specials.healthToEnable;
  // The hits step onto each threshold exactly. If aquaAt were 50, they would be 49, 1 and 30,
  // leaving 51, 50 and 20: nothing happens one point above, and reaching the value itself is
  // enough.
  health->TakeDamage(100 - aquaAt - 1, nullptr, 0);
  EXPECT_EQ(specials->aquaShields, 0);
  health->TakeDamage(1, nullptr, 0);
  EXPECT_EQ(specials->aquaShields, 1);
  // Brings the health to exactly 20. The kind is still Aquaman, so the teleport does not depend on
  // the kind reported.
  health->TakeDamage(aquaAt - 20, nullptr, 0);
  EXPECT_EQ(specials->rickTeleports, 1);
  health->TakeDamage(1, nullptr, 0);
  EXPECT_EQ(specials->rickTeleports, 1) << "Rick teleports once until healed above 20";
  health->startHealth = 100;
  // The hit before left 19, so this heal gives 29, above 20, and the teleport is armed again.
  health->AddHealth(10);
  EXPECT_FALSE(specials->rickTeleported);

  specials->kind = SpecialKind::Deadpool;
  // Takes the 29 health far below zero; the hit cancels the Deadpool heal once.
  health->TakeDamage(200, nullptr, 0);
  EXPECT_EQ(specials->deadpoolCancels, 1);
}

// The heal number shows what the heal gave, after the cap: a kit taken at full health shows none.
TEST_F(HealthTest, HealingIsCappedAtTheStartHealthAndShowsWhatItGave) {
  struct Case {
    float before, heal, after;
    std::vector<int> shown;
  };
  // 90 + 30 stops at 100 and shows the 10 gained. From 99.75 the gain is 0.25, which is too small
  // for a number, so none appears.
  const Case cases[] = {{50, 20, 70, {20}}, {90, 30, 100, {10}}, {100, 25, 100, {}}, {99.75f, 25, 100, {}}};
  health->startHealth = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.heal);
    numbers.clear();
    health->SetHealth(c.before);
    health->AddHealth(c.heal);
    EXPECT_FLOAT_EQ(health->GetHealth(), c.after);
    EXPECT_EQ(numbers, c.shown);
  }
  EXPECT_EQ(ledger->updates, 0) << "healing is not booked";
}

TEST_F(HealthTest, AHealBeforeTheFighterStartedKeepsItsHealth) {
  // The start health is still 0 until the fighter's start records it; a heal then (a bonus on a
  // fighter spawned this frame) once set the health to 0.
  struct Case {
    float before, heal;
  };
  for (const Case c : {Case{100, 25}, Case{60, 10}}) {
    // MakeFighter has already recorded a start health, so it is put back to 0 to recreate the
    // moment before the start.
    health->startHealth = 0;
    health->SetHealth(c.before);
    health->AddHealth(c.heal);
    EXPECT_EQ(health->GetHealth(), c.before) << c.before << " + " << c.heal;
  }
}

TEST_F(HealthTest, DeadFightersAreNotBooked) {
  health->alive = false;
  health->TakeDamage(10, nullptr, 0);
  EXPECT_EQ(ledger->updates, 0);
  // Listeners still hear of the hit; it is the booking that depends on being alive.
  EXPECT_EQ(changes, 1);
}

TEST_F(HealthTest, PoisonTicksAtOnceThenEveryRateUntilItsTimeIsUp) {
  const auto& tuning = FoundationServices::Settings().specials;
  ASSERT_GT(tuning.rate, 0);
  // Ticks fall at 0, rate, 2 * rate and so on while the time is not up. For example, 3 seconds at
  // a rate of 1 gives 3 ticks, and 3.5 seconds gives 4.
  const int ticks = static_cast<int>(std::ceil(tuning.timeEnabled / tuning.rate));
  health->SetPoison(engine::PrefabRef{});
  EXPECT_TRUE(health->IsPoisoned());
  EXPECT_FLOAT_EQ(health->GetHealth(), 100 - tuning.damage) << "the first tick comes at once";
  health->SetPoison(engine::PrefabRef{});  // already poisoned: no second poison
  // Fifty frames of 0.02 make a second. Running two rates past the end would expose a tick that
  // came too late, or the extra damage of a second poison.
  engine.RunFrames(static_cast<int>((tuning.timeEnabled + 2 * tuning.rate) * 50), 0.02f);
  EXPECT_FLOAT_EQ(health->GetHealth(), 100 - ticks * tuning.damage);
  EXPECT_FALSE(health->IsPoisoned());
}

TEST_F(HealthTest, PoisonNeedsATarget) {
  health->current = nullptr;
  health->SetPoison(engine::PrefabRef{});
  // Without a target the poison is refused outright, so not even the immediate first tick lands.
  EXPECT_FALSE(health->IsPoisoned());
  EXPECT_EQ(health->GetHealth(), 100);
}

TEST(DismembermentTest, JointsToBreakFollowTheLastDamage) {
  struct Case {
    float damage;
    int joints;
    int expected;
  };
  // Blows of 8 and 10 break two joints, 15 and 20 break four, and 25 breaks them all. A last
  // damage of zero or less also breaks them all, so it must not be taken for the weakest blow.
  for (Case c : {Case{8, 12, 2}, Case{10, 12, 2}, Case{15, 12, 4}, Case{20, 12, 4}, Case{25, 12, 12}, Case{0, 12, 12},
                 Case{-3, 12, 12},
                 // fewer joints than the blow asks for: break what there is
                 Case{8, 1, 1}, Case{15, 3, 3}, Case{15, 0, 0}}) {
    EXPECT_EQ(Dismemberment::JointsToBreak(c.damage, c.joints), c.expected) << c.damage << " on " << c.joints;
  }
}

TEST(DismembermentTest, ShuffleKeepsEveryJoint) {
  // A fixed seed keeps the order the same on each run. A random one could by chance leave the
  // joints in place and fail the last check.
  std::minstd_rand random(7);
  std::vector<int> joints{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Dismemberment::Shuffle(joints, random);
  // Sorting a copy reveals a lost or doubled joint, and the original stays shuffled for the
  // comparison that rules out a shuffle doing nothing.
  std::vector<int> sorted = joints;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_NE(joints, sorted);
}

}  // namespace
}  // namespace Brawler::HealthSystem
