/*
 * Drives EnergyHandler against a player profile while the tests own both the clock and the online
 * flag. Energy refills by one per ten-minute period up to five, and the profile's timeEnergy marks
 * when the running period began, with DateTime::MaxValue standing for a stopped clock. A test sets
 * the count and that start time, moves now, calls the handler, then compares the profile, the
 * countdown text or the no-internet marker. Saved() reloads the profile to show that a change also
 * reached the disk.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/EnergyHandler.h"

namespace Brawler {
namespace {

using engine::DateTime;

class EnergyTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    // The hook is static and its lambda holds this fixture, so TearDown has to clear it or it
    // would outlive the test and read a destroyed object.
    Server::Time::TimeManager::hasInet = [this] { return online; };
    profile = PlayerGlobalSettings::CreateInstance();
    auto* go = engine::GameObject::Create("Energy");
    energy = go->AddComponent<EnergyHandler>();
    marker = engine::GameObject::Create("NoInternet");
    energy->noInternet = marker;
    countdown = engine::GameObject::Create("Countdown")->AddComponent<engine::Text>();
    energy->timeToEnergy = countdown;
    engine.Frame(0.02f);
    energy->minutesToAddEnergy = 10;
    // The lambda reads the member at each call, so a test moves time for the handler just by
    // assigning now.
    energy->clock = [this] { return now; };
  }
  void TearDown() override { Server::Time::TimeManager::hasInet = nullptr; }

  // Puts the start of the running period in the past: with now at 12:00:00, 9.75 minutes ago is
  // 11:50:15.
  void Start(int count, double minutesAgo) {
    profile->energy = count;
    profile->timeEnergy = now.AddMinutes(-minutesAgo);
  }
  // Whether the profile on disk holds what memory holds.
  bool Saved() {
    const int energyNow = profile->energy;
    const DateTime clockNow = profile->timeEnergy;
    // Dropping the instance discards what was not written, and the frame lets the destruction
    // finish before the profile is read again. The member then points to a new object, so a
    // pointer kept from before this call must not be used.
    PlayerGlobalSettings::DestroyInstance();
    engine.Frame(0.02f);
    profile = PlayerGlobalSettings::CreateInstance();
    return profile->energy == energyNow && profile->timeEnergy == clockNow;
  }

  bool online = true;
  DateTime now = DateTime(2026, 3, 14, 12, 0, 0);
  PlayerGlobalSettings* profile = nullptr;
  EnergyHandler* energy = nullptr;
  engine::GameObject* marker = nullptr;
  engine::Text* countdown = nullptr;
};

TEST_F(EnergyTest, CatchUpGivesWholePeriodsAndCarriesThePartOne) {
  struct Case {
    const char* name;
    int energy;
    double minutesAgo;
    int after;
    double clockMinutesAgo;  // -1: stopped
  };
  // From 0 with 35 minutes gone, three periods of ten give 3 energy and the clock moves up to 5
  // minutes ago, so the remainder is kept. Reaching 5 stops the clock and drops any remainder. At
  // 9.75 minutes nothing changes, not even the clock.
  const std::vector<Case> cases = {
      {"a quarter minute short", 4, 9.75, 4, 9.75},
      {"three and a half periods", 0, 35, 3, 5},
      {"two and a half from two", 2, 25, 4, 5},
      {"a whole period to the top", 4, 10, 5, -1},
      {"long away", 1, 1000, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.energy, c.minutesAgo);
    energy->UpdateEnergyTillNow(false);
    EXPECT_EQ(profile->energy, c.after);
    if (c.clockMinutesAgo < 0)
      EXPECT_EQ(profile->timeEnergy, DateTime::MaxValue);
    else
      EXPECT_EQ(profile->timeEnergy, now.AddMinutes(-c.clockMinutesAgo));
    EXPECT_TRUE(Saved());
  }
}

// The same 9.75 minutes that give nothing in the catch-up count as a period here. The clock
// advances by the full ten minutes, from 11:50:15 to 12:00:15, so the quarter minute granted early
// is owed by the next period.
TEST_F(EnergyTest, ARefillStepAcceptsAPeriodLessAThirdOfAMinute) {
  Start(4, 9.75);
  energy->UpdateEnergy(now, false);
  EXPECT_EQ(profile->energy, 5);
  EXPECT_EQ(profile->timeEnergy, now.AddMinutes(0.25));
}

TEST_F(EnergyTest, OfflineNothingRefillsAndPremiumIsNotChecked) {
  online = false;
  // A hundred minutes are ten periods, enough to fill up from 1, so an unchanged count can come
  // only from being offline. The same call then succeeds once online is true.
  Start(1, 100);
  profile->premium = true;
  profile->premiumTime = now.AddDays(-1);
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->energy, 1);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(profile->premium);
  online = true;
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->energy, 5);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(profile->premium);
}

TEST_F(EnergyTest, PremiumEndsOnlyOnceItsTimeHasCome) {
  profile->premium = true;
  profile->premiumTime = now.AddMinutes(1);
  energy->UpdateEnergyTillNow(false);
  EXPECT_TRUE(profile->premium);
  // Now equals premiumTime exactly, which already counts as expired.
  now = now.AddMinutes(1);
  energy->UpdateEnergyTillNow(false);
  EXPECT_FALSE(profile->premium);
  // Saved() reloads the profile, so the check after it reads the premium flag from disk.
  EXPECT_TRUE(Saved());
  EXPECT_FALSE(profile->premium);
}

TEST_F(EnergyTest, BoughtEnergyStopsAtEightAndPrizesHaveNoCeiling) {
  struct Case {
    int energy, amount, after;
    bool prize;
  };
  // Bought energy is cut at eight: 7 + 3 gives 8. A prize may go past that, but stays between 0
  // and INT_MAX: 3 - 5 gives 0, and INT_MAX - 1 + 5 must not wrap round.
  const std::vector<Case> cases = {
      {7, 3, 8, false}, {8, 3, 8, false}, {2, 3, 5, false},
      {8, 2, 10, true}, {3, -5, 0, true}, {INT_MAX - 1, 5, INT_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.energy) + " + " + std::to_string(c.amount));
    profile->energy = c.energy;
    profile->timeEnergy = DateTime::MaxValue;
    if (c.prize)
      energy->AddEnergyRouletteAndDaily(c.amount);
    else
      energy->AddEnergyFixed(c.amount);
    EXPECT_EQ(profile->energy, c.after);
  }
}

TEST_F(EnergyTest, LosingAndLeavingStartTheClockWhenTheCountDropsToFour) {
  profile->premium = true;
  Start(5, 0);
  profile->timeEnergy = DateTime::MaxValue;
  profile->SaveToDefaultPath();
  energy->SetFleeEnergy();
  EXPECT_EQ(profile->energy, 5);  // premium leaves for free
  energy->TakeLostMatchEnergy();
  EXPECT_EQ(profile->energy, 4);  // but a loss costs
  EXPECT_EQ(profile->timeEnergy, now);

  profile->premium = false;
  // A loss from 6 leaves 5, still the top, so the clock stays stopped. The next one, three minutes
  // later, goes to 4 and starts the period at that moment.
  Start(6, 0);
  profile->timeEnergy = DateTime::MaxValue;
  energy->TakeLostMatchEnergy();
  EXPECT_EQ(profile->energy, 5);
  EXPECT_EQ(profile->timeEnergy, DateTime::MaxValue);
  now = now.AddMinutes(3);
  energy->SetFleeEnergy();
  EXPECT_EQ(profile->energy, 4);
  EXPECT_EQ(profile->timeEnergy, now);
  EXPECT_TRUE(Saved());
  // Leaving at zero keeps zero rather than going negative.
  Start(0, 0);
  energy->SetFleeEnergy();
  EXPECT_EQ(profile->energy, 0);
}

TEST_F(EnergyTest, AStoppedClockBelowTheTopStartsAgainInsteadOfStoppingTheRefillForGood) {
  // A prize of -2 at 5, or a file that says so: energy 3 with the clock stopped.
  profile->energy = 3;
  profile->timeEnergy = DateTime::MaxValue;
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->timeEnergy, now);
  // Twenty minutes after the restart are two periods: 3 becomes 5.
  now = now.AddMinutes(20);
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->energy, 5);

  // Nor does a clock one minute from the end of time throw or stop the refill.
  profile->energy = 2;
  // This start is not MaxValue itself, so it does not read as stopped, yet adding a ten-minute
  // period to it would pass the end of DateTime's range.
  profile->timeEnergy = DateTime::MaxValue.AddMinutes(-1);
  energy->UpdateEnergy(now, false);
  energy->SetTimeToEnergy();
  EXPECT_EQ(profile->timeEnergy, now);
  now = now.AddMinutes(10);
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->energy, 3);
}

TEST_F(EnergyTest, AClockTurnedBackRestartsThePeriodAtTheNewNow) {
  // After the day is taken off, the period's start lies in the future. The five minutes already
  // waited are lost, and a full ten are needed from the new now.
  Start(2, 5);
  now = now.AddDays(-1);  // the device clock was set back a day
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->energy, 2);
  EXPECT_EQ(profile->timeEnergy, now);
  now = now.AddMinutes(10);
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->energy, 3);
  // Set forward, whole periods count as they do for a player who was away.
  now = now.AddMinutes(25);
  energy->UpdateEnergyTillNow(false);
  EXPECT_EQ(profile->energy, 5);
}

TEST_F(EnergyTest, TheCountdownShowsMinutesAndSecondsAndRefillsOncePerExpiry) {
  // With 4.5 of ten minutes gone, 5.5 remain, shown as 05:30.
  Start(3, 4.5);
  energy->SetTimeToEnergy();
  EXPECT_EQ(countdown->text(), "05:30");
  now = now.AddMinutes(5.5);
  energy->SetTimeToEnergy();
  EXPECT_EQ(profile->energy, 4);
  EXPECT_EQ(countdown->text(), "00:00");  // the frame of the refill
  // The refill moved the period's start to now, so the next call shows a full period.
  energy->SetTimeToEnergy();
  EXPECT_EQ(countdown->text(), "10:00");
  // Offline the try at expiry fails and is not repeated every frame.
  online = false;
  now = now.AddMinutes(10);
  energy->SetTimeToEnergy();
  energy->SetTimeToEnergy();
  EXPECT_EQ(profile->energy, 4);
  EXPECT_EQ(countdown->text(), "00:00");
  EXPECT_TRUE(marker->activeSelf());
  profile->energy = 5;
  energy->SetTimeToEnergy();
  EXPECT_EQ(countdown->text(), "00:00");
}

}  // namespace
}  // namespace Brawler
