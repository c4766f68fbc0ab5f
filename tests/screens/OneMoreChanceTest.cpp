// The one-more-chance offer in a real bot match, headless: which hits it holds back (and pauses the
// game for), what the fighter keeps after the video or after declining, and that it is offered once
// a match.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "app/Game.h"
#include "bots/Bot.h"
#include "fighters/DamageEntry.h"
#include "fighters/Hit.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/StaticSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "screens/CustomOffer.h"

namespace Brawler::test {
namespace {

using Offers::CustomOffer;

class OneMoreChanceTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    StartHeadlessSession(engine, "PVEOneVSOne");
    for (int i = 0; i < 60 * 60 && !(StaticSettings::IsGameStarted && Find()); ++i) engine.Frame(kFrame);
    ASSERT_TRUE(Find()) << "the round never started with both fighters";
    offer = CustomOffer::instance;
    ASSERT_NE(offer, nullptr) << "the start scene makes the offers controller";
  }
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  bool Find() {
    player = nullptr;
    bot = nullptr;
    for (Person::Player* p : engine::FindObjectsOfType<Person::Player>()) {
      if (dynamic_cast<ArtificialIntelligence::Bot*>(p))
        bot = p;
      else
        player = p;
    }
    return player && bot && player->current && bot->current;
  }

  /// A hit from `dealer` on `victim`'s fighter, dealt the way every damage source deals it.
  bool Strike(Person::Player* dealer, Person::Player* victim, float damage) {
    HealthSystem::Hit hit;
    hit.dealer = dealer ? dealer->current.get() : nullptr;
    hit.victim = victim;
    hit.damage = damage;
    return HealthSystem::DamageEntry::Apply(hit);
  }

  TempDataFolder folder;
  engine::Engine engine;
  CustomOffer* offer = nullptr;
  Person::Player* player = nullptr;
  Person::Player* bot = nullptr;
};

TEST_F(OneMoreChanceTest, OnlyAKillingHitOnThePlayerInTheLastRoundIsHeldBack) {
  struct Case {
    const char* what;
    bool lastRound;
    bool onBot;
    float health;
    float damage;
    bool dealerDead;
    bool heldBack;
  } cases[] = {
      {"first round", false, false, 20, 30, false, false},
      {"the bot takes it", true, true, 20, 30, false, false},
      {"the fighter keeps health", true, false, 40, 30, false, false},
      {"its dealer is dead", true, false, 20, 30, true, false},
      {"last round, killing", true, false, 20, 30, false, true},
      {"exactly to zero", true, false, 30, 30, false, true},
  };
  for (const Case& c : cases) {
    offer->ChangeBooleanRound(false);
    offer->ChangeBooleanRound(c.lastRound);
    Person::Player* victim = c.onBot ? bot : player;
    Person::Player* dealer = c.onBot ? player : bot;
    victim->SetHealth(c.health);
    dealer->SetHealth(c.dealerDead ? 0.0f : 100.0f);
    HealthSystem::Hit hit;
    hit.dealer = dealer->current.get();
    hit.victim = victim;
    hit.damage = c.damage;
    // The decision alone: a hit it lets through is not dealt here (it would end the round).
    const bool held = Offers::OneMoreChance::GetOneMoreChanse(hit.dealer, victim->current.get(), c.damage, nullptr, 0,
                                                              HealthSystem::DamageEntry::LedgerOf(hit), victim);
    EXPECT_EQ(held, c.heldBack) << c.what;
    EXPECT_EQ(offer->IsRunOneMoreOffer(), c.heldBack) << c.what;
    EXPECT_EQ(engine::Time::timeScale(), c.heldBack ? 0.0f : 1.0f) << c.what;
    EXPECT_FLOAT_EQ(victim->health, c.health) << c.what;
    if (c.heldBack) {
      engine.RunFrames(30, kFrame);
      EXPECT_TRUE(offer->MoreChanceOpen()) << c.what;
      offer->moreChanceToPlayer.SetPlayerHealth();  // a video watched to its end
      engine.RunFrames(30, kFrame);
      EXPECT_FALSE(offer->IsRunOneMoreOffer()) << c.what;
      EXPECT_FALSE(offer->MoreChanceOpen()) << c.what;
      EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
    }
    player->SetHealth(100);
    bot->SetHealth(100);
  }
  // Dealt through the damage path, a held-back hit is neither booked nor applied.
  offer->ChangeBooleanRound(false);
  offer->ChangeBooleanRound(true);
  player->SetHealth(20);
  EXPECT_FALSE(Strike(bot, player, 30));
  EXPECT_FLOAT_EQ(player->health, 20);
  EXPECT_TRUE(offer->IsRunOneMoreOffer());
  // A second blow in the same step (the other fist) does not kill the fighter behind the banner.
  EXPECT_FALSE(Strike(bot, player, 30));
  EXPECT_FLOAT_EQ(player->health, 20);
  // The bot still takes its hits.
  bot->SetHealth(100);
  EXPECT_TRUE(Strike(player, bot, 10));
  EXPECT_FLOAT_EQ(bot->health, 90);
  offer->moreChanceToPlayer.SetPlayerHealth();
  EXPECT_FLOAT_EQ(player->health, 70);
}

TEST_F(OneMoreChanceTest, AfterTheVideoTheHitLeavesTheFighterStandingAndDecliningLetsItLand) {
  struct Case {
    float damage;
    bool watch;
    float after;
  } cases[] = {
      {30, true, 70},  // back to 100, then the hit
      {150, true, 1},  // however hard, the revived fighter keeps 1
      {100, true, 1},
      {30, false, -10},  // declined: the hit lands on the fighter as it was
  };
  for (const Case& c : cases) {
    offer->ChangeBooleanRound(false);
    offer->ChangeBooleanRound(true);
    player->SetHealth(20);
    bot->SetHealth(100);
    ASSERT_FALSE(Strike(bot, player, c.damage)) << c.damage;
    ASSERT_TRUE(offer->IsRunOneMoreOffer());
    if (c.watch)
      offer->moreChanceToPlayer.SetPlayerHealth();
    else
      offer->Skip();
    EXPECT_FLOAT_EQ(player->health, c.after) << c.damage << (c.watch ? " watched" : " declined");
    EXPECT_FALSE(offer->IsRunOneMoreOffer());
    if (!c.watch) break;  // the fighter is dead (the death's slow motion owns the time scale)
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

TEST_F(OneMoreChanceTest, TheOfferComesOnceAMatchUntilARoundStartsWithoutABotWin) {
  offer->ChangeBooleanRound(true);
  player->SetHealth(20);
  ASSERT_FALSE(Strike(bot, player, 30));
  offer->moreChanceToPlayer.SetPlayerHealth();
  ASSERT_FLOAT_EQ(player->health, 70);
  // A third round that starts with the bot's win still standing: no second offer.
  offer->ChangeBooleanRound(true);
  player->SetHealth(20);
  EXPECT_TRUE(Strike(bot, player, 30));
  EXPECT_FALSE(offer->IsRunOneMoreOffer());
  EXPECT_FLOAT_EQ(player->health, -10);
}

TEST_F(OneMoreChanceTest, AnOfferLeftUnansweredDeclinesByItselfAndAPressedOneWaits) {
  ASSERT_GT(offer->declineAfterSeconds, 0);
  const int frames = static_cast<int>((offer->declineAfterSeconds + 0.5f) / kFrame);
  // Pressed: the banner waits for the video however long it takes.
  offer->ChangeBooleanRound(true);
  player->SetHealth(20);
  ASSERT_FALSE(Strike(bot, player, 30));
  engine.RunFrames(30, kFrame);
  offer->moreChanceButton->onClick.Invoke();
  engine.RunFrames(frames, kFrame);
  EXPECT_TRUE(offer->IsRunOneMoreOffer());
  offer->moreChanceToPlayer.SetPlayerHealth();
  EXPECT_FLOAT_EQ(player->health, 70);
  // Left alone in the next match's last round: it declines and the hit lands.
  offer->ChangeBooleanRound(false);
  offer->ChangeBooleanRound(true);
  player->SetHealth(20);
  ASSERT_FALSE(Strike(bot, player, 30));
  engine.RunFrames(frames, kFrame);
  EXPECT_FALSE(offer->IsRunOneMoreOffer());
  EXPECT_FALSE(offer->MoreChanceOpen());
  // The held-back 30 has landed; the bot's fists may have struck the fallen fighter since.
  EXPECT_LE(player->health, -10);
  EXPECT_FALSE(player->alive);
}

}  // namespace
}  // namespace Brawler::test
