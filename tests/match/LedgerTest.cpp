// The match ledger on real fighters: booking hits, the dealer-less credit, the round decision and
// deathmatch standings.
#include <gtest/gtest.h>

#include "fighters/FightersRegistration.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "match/DeathmatchManager.h"
#include "match/HealthDamageManager.h"
#include "match/MatchRegistration.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "progression/AchievementStats.h"
#include "rewards/ICustomOffer.h"

namespace Brawler::Testing {
namespace {

using Managers::HealthDamageManager;

// Drives the match ledger with fighters made from the real template in an empty arena and checks
// what it books for hits, deaths and respawns. SetUp registers components and templates before
// anything is instantiated, then makes a ledger; Fighter spawns a target and enters it there, Hit
// sends one blow through ledger and health, and Run lets time pass. Expectations then read the
// entries through Dealt and Kd. These helpers all go through the ledger pointer, so a test that
// makes its own ledger must repoint it before spawning fighters.
class LedgerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine.AddModule<engine::PhysicsWorld>()->LoadSettings("Settings/Physics.json");  // the templates' layer names
    RegisterFighters();
    RegisterMatch();
    // The arena's builder adds nothing, so the fighters have no floor and no other objects around
    // them.
    engine::SceneLibrary::RegisterBuilder("LedgerArena", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("LedgerArena");
    engine.Frame(0.0f);
    ledger = engine::GameObject::Create("Ledger")->AddComponent<HealthDamageManager>();
    ledger->Construct(nullptr, nullptr, nullptr);
  }

  // Type and hero are set before Initialization and OnSpawn because the ledger takes a newcomer in
  // by what it is then: a respawned fighter gets its old entry back by its hero.
  Targets::Target* Fighter(const std::string& name, float x, Targets::TargetType type, HeroType hero = HeroType::Man) {
    engine::GameObject* go = engine::Prefabs::Instantiate("Fighter", {x, 50}, 0);
    go->setName(name);
    auto* target = go->GetComponent<Targets::Target>();
    target->type = type;
    target->heroType = hero;
    target->Initialization();
    go->GetComponent<Person::Player>()->IsGameStart = false;
    ledger->OnSpawn(target);
    return target;
  }

  // Adding a half rounds to the nearest whole frame, so float error cannot drop one: 3 s is 180
  // frames and 3.1 s is 186.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  // Find gives null for a fighter without an entry and this reads straight through it, as Kd does,
  // so a test that expects no entry must ask Find itself.
  float Dealt(Targets::Target* t) { return ledger->Find(t)->damage.damageDealt; }
  int Kd(Targets::Target* t) { return ledger->Find(t)->damage.kdPoints; }
  // Booking comes before the damage because the ledger caps a blow to the health still left and
  // books nothing on a dead fighter. With the order turned round, a killing blow would find no
  // health and go uncounted. A null dealer stands for a trap.
  void Hit(Targets::Target* dealer, Targets::Target* taker, float damage) {
    ledger->UpdateDamageAmount(dealer, taker, damage);
    taker->GetHealth()->TakeDamage(damage, nullptr, 10);
  }

  engine::Engine engine;
  // Belongs to its game object, not to the fixture; the tests that loop over cases point it at a
  // new ledger each time.
  HealthDamageManager* ledger = nullptr;
};

TEST_F(LedgerTest, AKillingBlowIsCappedToTheHealthLeft) {
  ledger->playerCount = 2;
  auto* a = Fighter("A", -3, Targets::TargetType::Player);
  auto* b = Fighter("B", 3, Targets::TargetType::Bot);
  b->GetHealth()->SetHealth(20);
  // Only 20 of the 30 are booked, yet the blow counts as a kill: 2 points for A and one lost for
  // B. The ledger judges this from the health alone, since no damage is applied here.
  ledger->UpdateDamageAmount(a, b, 30);
  EXPECT_FLOAT_EQ(Dealt(a), 20);
  EXPECT_EQ(Kd(a), 2);
  EXPECT_EQ(Kd(b), -1);
  // Hits on a dead fighter and hits on unknown fighters are not booked.
  b->GetHealth()->SetHealth(0);
  ledger->UpdateDamageAmount(a, b, 30);
  ledger->UpdateDamageAmount(a, nullptr, 30);
  EXPECT_FLOAT_EQ(Dealt(a), 20);
  EXPECT_EQ(Kd(a), 2);
}

// A component as well as an offer, because the ledger is handed no offers controller and can only
// come upon one in the scene.
struct Offer : engine::Component, Offers::ICustomOffer {
  bool running = false;
  bool IsRunOneMoreOffer() const override { return running; }
  bool IsCharacterRented() const override { return false; }
  void OnRentingEnd() override {}
  void LoosesCounting(bool) override {}
};

// Adds up the amounts instead of noting a call, so a kill reported twice would show as 2.
struct Deeds : AchievementStats {
  int killedInAir = 0;
  int GetStatistic(StatName) override { return 0; }
  void IncrementLocalStat(StatName stat, int amount, bool) override {
    if (stat == StatName::killedInAir) killedInAir += amount;
  }
  void ShowNewAchievements() override {}
};

TEST_F(LedgerTest, KillStatisticsCountOnlyBesideAnIdleOffersController) {
  struct Case {
    const char* name;
    bool offer, running;
    int counted;
  };
  for (const Case& c : {Case{"no offers controller", false, false, 0}, Case{"one more chance running", true, true, 0},
                        Case{"offers controller idle", true, false, 1}}) {
    SCOPED_TRACE(c.name);
    Deeds deeds;
    AchievementStats::instance = &deeds;
    engine::GameObject* offers = nullptr;
    if (c.offer) {
      offers = engine::GameObject::Create("Offers");
      offers->AddComponent<Offer>()->running = c.running;
    }
    ledger = engine::GameObject::Create("Ledger")->AddComponent<HealthDamageManager>();
    ledger->Construct(nullptr, nullptr, nullptr);
    ledger->playerCount = 2;
    auto* player = Fighter("Player", -3, Targets::TargetType::Player);
    Fighter("Bot", 3, Targets::TargetType::Bot);
    // Must follow the spawn, which makes the object it names, and precede the hit, whose statistic
    // concerns the local player.
    Person::Player::LocalPlayerInstance = player->gameObject();
    // The local player dies to a trap with no hitter to credit.
    Hit(nullptr, player, 200);
    EXPECT_EQ(deeds.killedInAir, c.counted);
    // Deeds lives for one pass of the loop, so the static pointer to it is cleared before the pass
    // ends.
    AchievementStats::instance = nullptr;
    Person::Player::LocalPlayerInstance = nullptr;
    if (offers) engine::Object::Destroy(offers);
    // Runs a frame after the Destroy so that this case's controller is gone before the next case,
    // which may expect none or another state.
    engine.Frame(kFrame);
  }
}

TEST_F(LedgerTest, ATrapHitCreditsTheLastHitterForFiveSeconds) {
  ledger->playerCount = 3;
  auto* a = Fighter("A", -4, Targets::TargetType::Player);
  auto* b = Fighter("B", 0, Targets::TargetType::Bot);
  auto* c = Fighter("C", 4, Targets::TargetType::Bot);
  Hit(a, b, 10);
  Run(3);
  Hit(nullptr, b, 10);
  // The punch's 10 and the trap's 10 both go to A, whose punch is 3 s old.
  EXPECT_FLOAT_EQ(Dealt(a), 20);
  EXPECT_FLOAT_EQ(Dealt(c), 0);
  Run(3.1f);  // 6 s after the punch, 3 s after the trap's hit (a trap does not renew it)
  Hit(nullptr, b, 10);
  // With the punch too old, the 10 is split evenly between the two others: A goes from 20 to 25, C
  // gets 5 and the taker nothing.
  EXPECT_FLOAT_EQ(Dealt(a), 25);
  EXPECT_FLOAT_EQ(Dealt(c), 5);
  EXPECT_FLOAT_EQ(Dealt(b), 0);
}

// Two players are expected but only one has spawned, so there is nobody to share the damage, and
// the taker is not credited for its own.
TEST_F(LedgerTest, DealerlessDamageWithTheTakerAloneBooksNothing) {
  ledger->playerCount = 2;
  auto* a = Fighter("A", 0, Targets::TargetType::Player);
  Hit(nullptr, a, 10);
  EXPECT_FLOAT_EQ(Dealt(a), 0);
}

TEST_F(LedgerTest, ADeadBotDecidesTheRoundOnlyWhenItIsTheLast) {
  // Counts the player too, so the round is won only when both bots are dead.
  ledger->playerCount = 3;
  auto* player = Fighter("P", -4, Targets::TargetType::Player);
  auto* b1 = Fighter("B1", 0, Targets::TargetType::Bot);
  auto* b2 = Fighter("B2", 4, Targets::TargetType::Bot);
  Hit(player, b1, 200);  // the fighter's health reports each hit to the ledger
  EXPECT_FALSE(ledger->finished);
  Hit(player, b1, 10);  // a dead body hit again is no second death
  ledger->UpdateHealth(b1);
  EXPECT_FALSE(ledger->finished);
  EXPECT_EQ(ledger->botsKilled, 1);
  Hit(player, b2, 200);
  EXPECT_TRUE(ledger->finished);
  // Once decided, nothing more is booked.
  const float dealt = Dealt(player);
  ledger->UpdateDamageAmount(b2, player, 10);
  EXPECT_FLOAT_EQ(Dealt(player), dealt);
}

TEST_F(LedgerTest, DeathmatchStandingAndARespawnKeepsTheEntry) {
  ledger->playerCount = 4;
  auto* player = Fighter("P", -6, Targets::TargetType::Player);
  Person::Player::LocalPlayerInstance = player->gameObject();
  // The player spawned before LocalPlayerInstance named it, so the ledger has to look it up again
  // before the standing, which takes no argument, is asked for.
  ledger->UpdateCurrentPlayerTarget();
  std::vector<Targets::Target*> bots{Fighter("B1", -2, Targets::TargetType::Bot),
                                     Fighter("B2", 2, Targets::TargetType::Bot),
                                     Fighter("B3", 6, Targets::TargetType::Bot, HeroType::Ninja)};
  const int kd[] = {4, 4, 6, 1};
  ledger->Find(player)->damage.kdPoints = kd[0];
  for (int i = 0; i < 3; ++i) ledger->Find(bots[i])->damage.kdPoints = kd[i + 1];
  // The standing is the number of fighters ahead, from 0: only B2's 6 beats the player's 4, and
  // the tie with B1 does not count against him.
  EXPECT_EQ(ledger->Deathmatch().GetPlayerStanding(), 1);

  // B3 dies; a new fighter of another hero finds no entry, a new B3 of its hero takes its entry over.
  Hit(bots[1], bots[2], 500);
  EXPECT_EQ(Kd(bots[1]), 8);
  EXPECT_FALSE(bots[2]->GetHealth()->alive);
  auto* stranger = Fighter("Stranger", 6, Targets::TargetType::Bot, HeroType::Robot);
  EXPECT_EQ(ledger->Find(stranger), nullptr);
  auto* again = Fighter("B3 again", 6, Targets::TargetType::Bot, HeroType::Ninja);
  ASSERT_NE(ledger->Find(again), nullptr);
  // B3's 1 point less the one its death cost; a fresh entry would also read 0, so the count of
  // four below shows that none was added.
  EXPECT_EQ(Kd(again), 0);
  EXPECT_EQ(ledger->entries.size(), 4u);
  Person::Player::LocalPlayerInstance = nullptr;
}

// The kill/death points of one death: the killer gains 2 and the dead loses 1. A death with nobody's
// blow (a trap, or a fall with no hit in the last 5 s) only costs its point, and so does a fighter's
// own: his blast, or a fall after it, earns him nothing.
TEST_F(LedgerTest, ADeathCostsOnePointAndOnlyAnotherFightersBlowEarnsTwo) {
  enum Who { Nobody, A, B };
  const struct {
    const char* name;
    Who earlierHit, killingBlow;
    int kdA, kdB;
  } cases[] = {
      {"B kills A", Nobody, B, -1, 2},
      {"a trap kills A", Nobody, Nobody, -1, 0},
      {"A falls after B's punch", B, Nobody, -1, 2},
      {"A's own blast kills him", Nobody, A, -1, 0},
      {"A falls after his own blast", A, Nobody, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Points add up within a ledger, so each case starts with a new one.
    ledger = engine::GameObject::Create("Ledger")->AddComponent<HealthDamageManager>();
    ledger->Construct(nullptr, nullptr, nullptr);
    ledger->playerCount = 2;
    auto* a = Fighter("A", -3, Targets::TargetType::Player);
    auto* b = Fighter("B", 3, Targets::TargetType::Bot);
    auto who = [&](Who w) { return w == A ? a : w == B ? b : nullptr; };
    // No time passes between the two hits, so the earlier one is well inside the five seconds when
    // the killing blow has no dealer.
    if (c.earlierHit != Nobody) Hit(who(c.earlierHit), a, 10);
    Hit(who(c.killingBlow), a, 500);
    EXPECT_EQ(Kd(a), c.kdA);
    EXPECT_EQ(Kd(b), c.kdB);
    for (engine::Object* o :
         {static_cast<engine::Object*>(a->gameObject()), static_cast<engine::Object*>(b->gameObject()),
          static_cast<engine::Object*>(ledger->gameObject())})
      engine::Object::Destroy(o);
    engine.Frame(kFrame);
  }
}

}  // namespace
}  // namespace Brawler::Testing
