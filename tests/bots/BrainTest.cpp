// The bot's brain: the order of its decisions, its searches, the target choice, the reactions to
// taken pickups and failed paths, and the pickup table.
#include <gtest/gtest.h>

#include "bots/Commands.h"
#include "bots/EventManager.h"
#include "foundation/SaveFile.h"
#include "tests/bots/BotFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Bot;
using ArtificialIntelligence::TargetingSystem;
using ArtificialIntelligence::Commands::Command;
using ArtificialIntelligence::Commands::MainCommander;
using ArtificialIntelligence::Commands::MeleeCommand;
using ArtificialIntelligence::Events::EventManager;
using V = engine::Vector2;

// Drives one bot's commander by hand and checks what it picks. Every case starts with the bot at x
// = -6, a player at x = 2 and the brain switched off, so no decision comes from the frame loop. A
// test fills the pickup table directly or through events, then calls one method such as Decide or
// FailureSetup. The outcome is read back from the brain's own fields: the command, the last
// destination, the remembered items and the combat target. The target choice is tested apart from
// the decisions, over a list of fighters set by the test.
class BrainTest : public BotTest {
 protected:
  void SetUp() override {
    BotTest::SetUp();
    bot = MakeBot({-6, 1.2f});
    ASSERT_NE(bot, nullptr);
    player = Player({2, 1.2f});
    brain = bot->commander.get();
    // Decisions are made by hand here.
    brain->setEnabled(false);
    // The brain must be off before these frames run, or it could choose a command or remember an
    // item before the test begins.
    Run(0.3f);
    // Brain and targeting are both pointed at the fixture's table, so a pickup added there is seen
    // by both.
    brain->db = db;
    bot->targeting->db = db;
    auto& record = brain->assetManager.asset;
    // All three searches are switched on whatever the loaded difficulty record says, so the result
    // depends only on what the table holds.
    record.checkForShields = record.checkForBoost = record.checkForFirstAidKit = true;
  }
  void TearDown() override {
    // SetSession may have created the save file; destroying it keeps one test's session type from
    // reaching the next.
    SaveFile::DestroyInstance();
    BotTest::TearDown();
  }
  static void SetSession(GameSessionType type) {
    // Reuses the save file when there is one, so a test can change the session type several times.
    SaveFile* save = SaveFile::Find() ? SaveFile::Find() : SaveFile::CreateInstance();
    save->sessionSettings.sessionType = type;
  }
  V BotAt() const { return bot->transform()->position(); }

  Bot* bot = nullptr;
  Person::Player* player = nullptr;
  MainCommander* brain = nullptr;
};

// The flags say whether the bot holds a gun and which kinds of pickup the table holds; the last
// two fields are the expected result.
struct DecisionCase {
  const char* name;
  bool armed, guns, shields, boosts, kits;
  Command command;
  const char* destination;  // "gun", "shield", "boost", "kit", "player" or "step"
};

class DecisionOrderTest : public BrainTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(DecisionOrderTest, OneDecisionPicksTheFirstThingToFetch) {
  const DecisionCase c = GetParam();
  // The gun in hand is never added to the table, so it can't be mistaken for one to fetch.
  if (c.armed) Arm(bot, Gun({-20, 0.5f}));
  // The pickups lie one unit apart, from x = -3 to x = 0, so the destination alone tells which of
  // them was chosen.
  FakeGun* gun = c.guns ? Gun({-3, 0.5f}) : nullptr;
  FakeItem* shield = c.shields ? Item({-2, 0.5f}) : nullptr;
  FakeItem* boost = c.boosts ? Item({-1, 0.5f}) : nullptr;
  FakeItem* kit = c.kits ? Item({0, 0.5f}) : nullptr;
  if (gun) db->AddWeapon(gun);
  if (shield) db->AddShield(shield);
  if (boost) db->AddBoost(boost);
  if (kit) db->AddFirstAid(kit);
  brain->commandType = Command::EscapeSearch;  // never set by a decision: shows whether one was set
  brain->Decide();
  EXPECT_EQ(brain->commandType, c.command) << c.name;
  const std::string to = c.destination;
  V expected;
  if (to == "gun") expected = gun->transform()->position();
  if (to == "shield") expected = shield->transform()->position();
  if (to == "boost") expected = boost->transform()->position();
  if (to == "kit") expected = kit->transform()->position();
  if (to == "player") expected = player->transform()->position();
  // The step is 10 units long toward the player, who is about 8 away, so the destination lies past
  // the player, near x = 4.
  if (to == "step")
    expected = BotAt() + (player->transform()->position() - brain->transform()->position()).normalized() * 10;
  EXPECT_NEAR(brain->lastDestination.x, expected.x, 1e-4f) << c.name;
  EXPECT_NEAR(brain->lastDestination.y, expected.y, 1e-4f) << c.name;
}

// The boost row also has a gun in the table, which shows that an armed bot passes it by. In the
// last row EscapeSearch is the value set before the decision: an armed bot with nothing to fetch
// gets a new destination but keeps its command.
INSTANTIATE_TEST_SUITE_P(
    Order, DecisionOrderTest,
    ::testing::Values(
        DecisionCase{"unarmed: a gun before anything", false, true, true, true, true, Command::WeaponSearch, "gun"},
        DecisionCase{"armed: shields first", true, true, true, true, true, Command::ShieldSearch, "shield"},
        DecisionCase{"armed: then boosts", true, true, false, true, true, Command::BoostSearch, "boost"},
        DecisionCase{"armed: then kits", true, false, false, false, true, Command::FirstAidKitSearch, "kit"},
        DecisionCase{"unarmed, nothing to fetch", false, false, false, false, false, Command::TargetSearch, "player"},
        DecisionCase{"armed, nothing to fetch", true, false, false, false, false, Command::EscapeSearch, "step"}));

TEST_F(BrainTest, AShieldSwitchedOffFallsThroughToTheWeaponSearchNeverToBoostsOrKits) {
  Arm(bot, Gun({-20, 0.5f}));
  db->AddShield(Item({-2, 0.5f}));
  db->AddBoost(Item({-1, 0.5f}));
  db->AddFirstAid(Item({0, 0.5f}));
  // Boosts and kits stay switched on and in the table, yet they are not reached: the shield flag
  // gates the searches after it too. The table holds no gun, so the weapon search ends at the
  // player.
  brain->assetManager.asset.checkForShields = false;
  brain->Decide();
  EXPECT_EQ(brain->commandType, Command::TargetSearch);
  EXPECT_EQ(brain->targetForCombat.get(), player->current.get());
}

TEST_F(BrainTest, APickupOverAnUnwalkableNodeIsSkipped) {
  FakeGun* buried = Gun({0, -0.5f});  // inside the ground
  db->AddWeapon(buried);
  brain->Decide();
  EXPECT_EQ(brain->commandType, Command::TargetSearch);
  EXPECT_EQ(brain->hashedGun.get(), nullptr);
}

// The remembered gun is 6 units away in x and the later one only 1, but a decision doesn't compare
// again while it still remembers a gun.
TEST_F(BrainTest, TheFirstChosenItemIsKeptEvenWhenAnotherBecomesNearer) {
  FakeGun* far = Gun({0, 0.5f});
  db->AddWeapon(far);
  brain->Decide();
  ASSERT_EQ(brain->hashedGun.get(), far);
  FakeGun* near = Gun({-5, 0.5f});
  db->AddWeapon(near);
  brain->Decide();
  EXPECT_EQ(brain->hashedGun.get(), far);
  EXPECT_NEAR(brain->lastDestination.x, 0, 1e-4f);
}

struct StepCase {
  WeaponType gun;
  float step;
};

class ArmedStepTest : public BrainTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ArmedStepTest, AnArmedBotStepsTowardItsTargetByItsGunsDistance) {
  Arm(bot, Gun({-20, 0.5f}, GetParam().gun));
  // Called directly, so no pickup search comes first and the step length depends only on the gun
  // held.
  brain->ArmedTargetSearch();
  EXPECT_NEAR(engine::Vector2::Distance(brain->lastDestination, BotAt()), GetParam().step, 1e-4f);
  // The distance alone would also accept a step away from the player; this fixes the direction.
  EXPECT_GT(brain->lastDestination.x, BotAt().x);
}

INSTANTIATE_TEST_SUITE_P(Guns, ArmedStepTest,
                         ::testing::Values(StepCase{WeaponType::AcidGun, 5}, StepCase{WeaponType::Pistol, 10},
                                           StepCase{WeaponType::MachineGun, 10}));

TEST_F(BrainTest, ThePlayerGrabbingTheGunTheBotRunsForNearbyTurnsItOnThePlayer) {
  FakeGun* gun = Gun({-4, 0.5f});
  db->AddWeapon(gun);
  brain->Decide();
  ASSERT_EQ(brain->commandType, Command::WeaponSearch);
  // Cleared so that a target found afterwards can only have been set by the event's handler.
  brain->targetForCombat = nullptr;
  player->transform()->setPosition({-3, 1.2f});  // within 5 of the bot
  // The event is raised by hand, with no real pickup behind it, so the player's armed state has to
  // be set here.
  player->gunPos->hasGun = true;
  EventManager::OnTargetGetGun(gun, player->current.get());
  EXPECT_EQ(brain->hashedGun.get(), nullptr);
  EXPECT_EQ(brain->commandType, Command::TargetSearch);
  EXPECT_EQ(brain->targetForCombat.get(), player->current.get());
}

TEST_F(BrainTest, ThePlayerGrabbingItFarAwayOnlyMakesTheBotForgetIt) {
  FakeGun* gun = Gun({-4, 0.5f});
  db->AddWeapon(gun);
  brain->Decide();
  brain->targetForCombat = nullptr;
  player->gunPos->hasGun = true;  // the player stands 8 away
  EventManager::OnTargetGetGun(gun, player->current.get());
  EXPECT_EQ(brain->hashedGun.get(), nullptr);
  // Only the remembered gun is dropped. The command stays as it was until another decision is
  // made.
  EXPECT_EQ(brain->commandType, Command::WeaponSearch);
  EXPECT_EQ(brain->targetForCombat.get(), nullptr);
}

TEST_F(BrainTest, ATargetExactlyFourUnitsAwayCanBePunched) {
  player->transform()->setPosition(BotAt() + V{4, 0});
  EXPECT_TRUE(MeleeCommand::Allowed(bot, player->current.get()));
  player->transform()->setPosition(BotAt() + V{4.01f, 0});
  EXPECT_FALSE(MeleeCommand::Allowed(bot, player->current.get()));
  // Well within reach, so only the gun in the bot's hands can be the reason for the refusal.
  player->transform()->setPosition(BotAt() + V{1, 0});
  Arm(bot, Gun({0, 0}));
  EXPECT_FALSE(MeleeCommand::Allowed(bot, player->current.get())) << "armed bots shoot";
}

TEST_F(BrainTest, APathFailureForgetsEverythingAndTurnsTheBotOnItsTarget) {
  // Both items are put straight into the brain's memory without entering the table, as the failure
  // only has to clear what is remembered.
  brain->hashedGun = Gun({0, 0});
  brain->hashedShield = Item({0, 0});
  brain->commandType = Command::ShieldSearch;
  brain->targetForCombat = nullptr;
  brain->FailureSetup();
  EXPECT_EQ(brain->hashedGun.get(), nullptr);
  EXPECT_EQ(brain->hashedShield.get(), nullptr);
  EXPECT_EQ(brain->commandType, Command::TargetSearch);
  EXPECT_EQ(brain->targetForCombat.get(), player->current.get());
}

TEST_F(BrainTest, AnArmedBotWhoseTargetDiedPicksANewOne) {
  // The second player stands 12 units from the bot and the first 8, so a choice by distance alone
  // would stay with the dead one.
  Person::Player* second = Player({6, 1.2f});
  Run(0.1f);
  Arm(bot, Gun({-20, 0.5f}));
  brain->targetForCombat = player->current.get();
  player->alive = false;
  player->health = 0;
  brain->Decide();
  EXPECT_EQ(brain->targetForCombat.get(), second->current.get());
}

class TargetChoiceTest : public BrainTest {
 protected:
  /// Fighters of the ledger in this order.
  void Ledger(std::vector<Targets::Target*> order) {
    // Replaces the source of fighters with a fixed list, copied into the function. The order
    // matters, because ties and the fallback go to the earlier entry. The hook is static, so it
    // holds for every targeting system until it is set again.
    TargetingSystem::ledgerFighters = [order] { return order; };
  }
};

TEST_F(TargetChoiceTest, TheNearestWinsOnlyWhenItIsAlsoTheWeakest) {
  Person::Player* other = Player({-12, 1.2f});  // as far from the bot as the player: 6 on the other side
  Run(0.1f);
  // Standing sways the bot by a hair: put everyone back so that the tie is exact.
  bot->targeting->transform()->setPosition({-6, 1.2f});
  player->transform()->setPosition({0, 1.2f});
  other->transform()->setPosition({-12, 1.2f});
  Ledger({bot->current.get(), player->current.get(), other->current.get()});
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), player->current.get()) << "a tie keeps the earlier key";
  other->health = 50;
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), other->current.get()) << "the weakest";
  // Now 2 units from the bot against the player's 6, and still the weaker.
  other->transform()->setPosition({-8, 1.2f});
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), other->current.get()) << "nearest and weakest";
  player->health = 50;
  // Both have 50 health now, so distance decides: 7 units for this one, 6 for the player.
  other->transform()->setPosition({-13, 1.2f});
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), player->current.get()) << "both weakest: the nearest";
}

TEST_F(TargetChoiceTest, OtherBotsAreTargetsOnlyInADeathmatch) {
  // The rival is 2 units from the bot and the player 8, so in the one-on-one session only the rule
  // about bots can keep the rival from being chosen.
  Bot* rival = MakeBot({-4, 1.2f}, "Pirate", kSecondBody);
  rival->commander->setEnabled(false);
  Run(0.1f);
  // As healthy as the player: the nearer of the two is chosen, not the weaker.
  rival->SetHealth(player->HealthAmount());
  Ledger({player->current.get(), bot->current.get(), rival->current.get()});
  SetSession(GameSessionType::PVEOneVSOne);
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), player->current.get());
  SetSession(GameSessionType::PVEDeathmatch);
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), rival->current.get()) << "the rival is nearer";
}

// The bot's own entry comes first and is skipped. A dead fighter is still returned when nobody
// living is left, so null means only that the list holds no one else.
TEST_F(TargetChoiceTest, WithNoLivingCandidateTheFirstOtherKeyIsTaken) {
  Ledger({bot->current.get(), player->current.get()});
  player->alive = false;
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), player->current.get());
  Ledger({bot->current.get()});
  EXPECT_EQ(bot->targeting->GetTargetForShoot(), nullptr);
}

TEST_F(BrainTest, ThePickupTableFollowsTheEventsAndTiesKeepTheEarlierItem) {
  FakeGun* a = Gun({-4, 0.5f});
  // Both guns are 2 units from the point asked about below, x = -6, which makes the tie exact.
  FakeGun* b = Gun({-8, 0.5f}, WeaponType::ShotGun, 30);
  EventManager::OnSpawnGun(a);
  EventManager::OnSpawnGun(b);
  // Announcing the same gun twice must not add a second entry, hence the size of 2.
  EventManager::OnSpawnGun(a);
  ASSERT_EQ(db->weapons.size(), 2u);
  EXPECT_EQ(db->GetClosestGun({-6, 0.5f}), a) << "equal distance: the earlier";
  EXPECT_EQ(db->GetBetterGun(a), b);
  EXPECT_EQ(db->GetBetterGun(b), nullptr);
  EventManager::OnRaisedGun(a);
  EXPECT_FALSE(db->IsGunExistInDB(a));
  // No pickup event is raised here: the table has to notice the destroyed gun by itself. The other
  // gun has already been raised, so none is left.
  engine::Object::DestroyImmediate(b->gameObject());
  EXPECT_FALSE(db->IsGunExistInDB()) << "a destroyed pickup leaves the table";
  FakeItem* kit = Item({0, 0});
  EventManager::OnSpawnFirstAid(kit);
  EventManager::OnRaisedFirstAid(kit, player->current.get());
  EXPECT_TRUE(db->firstAidKits.empty());
}

}  // namespace
}  // namespace Brawler::Testing
