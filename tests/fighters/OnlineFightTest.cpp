// Two devices in one room of the real room server on loopback: this test process is the master
// client, fighter_net_peer the other player, each a whole engine with its own fighter. The master
// decides hits: its fighter's punches are booked and applied once on each device; nobody else may
// send a hit or turn a fighter it does not own; the owner's moves reach the other device in the
// streamed state and the facing calls.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/GunPosition.h"
#include "fighters/InputSelector.h"
#include "fighters/RightJoystick.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/fighters/TouchScript.h"
#include "tests/fighters/online/OnlineFightFixture.h"

namespace Brawler::Testing {
namespace {

class OnlineFightTest : public OnlineFightFixture {
 protected:
  std::string PeerPath() const override { return BRAWLER_FIGHTER_NET_PEER_PATH; }
};

/// The fighters start within a punch of each other. (They touch without pushing each other: each
/// device moves only its own fighter, and the other's only as it is streamed.)
class CloseFightTest : public OnlineFightTest {
 protected:
  CloseFightTest() { gap = 0.8f; }
};

TEST_F(CloseFightTest, TheMastersPunchesAreBookedAndAppliedOncePerHitOnBothDevices) {
  const float damage = a.tuning.settings().punchDamage;
  // Our fighter punches toward theirs.
  std::string error;
  ASSERT_TRUE(a.Play(TouchScript().Hold(0.2, 2, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0}).Text(), &error))
      << error;
  OnlineLedger* ledger = a.Ledger();
  ASSERT_TRUE(RunUntil([&] { return !ledger->bookings.empty(); }))
      << "a punch landed; ours at " << a.Fighter(ours)->ChestRB()->position().x << ","
      << a.Fighter(ours)->ChestRB()->position().y << " tilt " << a.Fighter(ours)->TiltFromUpright() << ", theirs at "
      << a.Fighter(theirs)->ChestRB()->position().x << "," << a.Fighter(theirs)->ChestRB()->position().y << " tilt "
      << a.Fighter(theirs)->TiltFromUpright() << " melee " << a.Fighter(ours)->GetComponent<GunPosition>()->melee
      << "\npeer's own: x=" << Number(PeerReport(theirs), "x") << "\n"
      << Lines();
  RunFrames(static_cast<int>(2.5f / OnlineDevice::kFrame));  // the script ends, no punch is thrown any more

  // Every hit the master decided reaches the other device once, and nothing else does.
  const auto hits = static_cast<int>(ledger->bookings.size());
  ASSERT_TRUE(RunUntil([&] {
    const Report r = PeerReport(theirs);
    return Number(r, "bookings") == hits && Number(r, "hits") == hits;
  })) << Lines();
  RunFrames(30);
  ASSERT_EQ(static_cast<int>(ledger->bookings.size()), hits) << "no hit came after the punches";
  for (const OnlineLedger::Booking& b : ledger->bookings) {
    EXPECT_EQ(b.dealerView, ours);
    EXPECT_EQ(b.takerView, theirs);
    EXPECT_FLOAT_EQ(b.damage, damage);
  }
  EXPECT_EQ(a.Hits(theirs), hits) << "the master applied each hit once";
  EXPECT_FLOAT_EQ(a.Fighter(theirs)->health, 100 - damage * static_cast<float>(hits));
  const Report onPeer = PeerReport(theirs);
  EXPECT_EQ(Number(onPeer, "bookings"), hits);
  EXPECT_EQ(Number(onPeer, "hits"), hits);
  EXPECT_FLOAT_EQ(Number(onPeer, "health"), 100 - damage * static_cast<float>(hits));
  // The puncher took nothing, here or there.
  EXPECT_FLOAT_EQ(a.Fighter(ours)->health, 100);
  EXPECT_EQ(a.Hits(ours), 0);
  EXPECT_EQ(Number(PeerReport(ours), "hits"), 0);
}

TEST_F(CloseFightTest, TheOtherPlayersPunchesAreDecidedByTheMaster) {
  const float damage = a.tuning.settings().punchDamage;
  // Their fighter punches toward ours: its fist mode and aim reach this device, which decides.
  const float startedAt = Number(PeerReport(theirs), "time");
  ASSERT_EQ(
      Ask("play " + TouchScript().Hold(0.2, 4, 3, kAimStick, kAimStick - engine::Vector2{kPush, 0}).Text(), "playing"),
      "playing");
  OnlineLedger* ledger = a.Ledger();
  ASSERT_TRUE(RunUntil([&] { return !ledger->bookings.empty(); })) << Lines();
  // Their script ends (in their game time) and its last punch has been decided here.
  ASSERT_TRUE(RunUntil([&] { return Number(PeerReport(theirs), "time") > startedAt + 4.5f; })) << Lines();
  RunFrames(30);
  const auto hits = static_cast<int>(ledger->bookings.size());
  ASSERT_TRUE(RunUntil([&] { return Number(PeerReport(ours), "hits") == hits; })) << Lines();
  for (const OnlineLedger::Booking& b : ledger->bookings) {
    EXPECT_EQ(b.dealerView, theirs);
    EXPECT_EQ(b.takerView, ours);
  }
  EXPECT_FLOAT_EQ(a.Fighter(ours)->health, 100 - damage * static_cast<float>(hits));
  EXPECT_FLOAT_EQ(Number(PeerReport(ours), "health"), 100 - damage * static_cast<float>(hits));
  EXPECT_EQ(Number(PeerReport(ours), "bookings"), hits);
  EXPECT_FLOAT_EQ(a.Fighter(theirs)->health, 100);
}

TEST_F(CloseFightTest, AKillingPunchKillsOnBothDevicesAndTheRemainsAreEachDevicesOwn) {
  const float damage = a.tuning.settings().punchDamage;
  a.Fighter(theirs)->SetHealth(damage);
  ASSERT_EQ(Ask("health " + std::to_string(theirs) + " " + std::to_string(damage), "health"), "health 1");
  std::string error;
  ASSERT_TRUE(a.Play(TouchScript().Hold(0.2, 3, 3, kAimStick, kAimStick + engine::Vector2{kPush, 0}).Text(), &error));
  ASSERT_TRUE(RunUntil([&] { return !a.Fighter(theirs)->alive; })) << Lines();
  ASSERT_TRUE(RunUntil([&] { return Number(PeerReport(theirs), "alive") == 0; })) << Lines();
  // The copy here no longer follows a stream: its remains fall by this device's physics.
  EXPECT_FALSE(a.Fighter(theirs)->streamState);
  for (engine::Rigidbody2D* body : a.Fighter(theirs)->BodyRB()) EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(Number(PeerReport(theirs), "following"), 0);
  ASSERT_FALSE(a.Ledger()->bookings.empty());
  EXPECT_EQ(a.Ledger()->bookings.front().takerView, theirs) << "the killing hit was booked";
  EXPECT_TRUE(a.Fighter(ours)->alive);
}

TEST_F(OnlineFightTest, OnlyTheMasterSendsHitsAndOnlyTheOwnerTurnsItsFighter) {
  engine::LogCapture log;
  // The other player sends hits, on our fighter and on its own: every device refuses them.
  for (const int target : {ours, theirs}) {
    const std::string view = std::to_string(target);
    ASSERT_EQ(Ask("forge " + view, "forged"), "forged 1");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("refused TakeDamageNetwork on view " + view + " from actor 2"); }))
        << log.text();
    EXPECT_TRUE(PeerLogged("refused TakeDamageNetwork on view " + view + " from actor 2"))
        << "refused on the sender too\n"
        << Lines();
  }
  RunFrames(30);
  for (const int target : {ours, theirs}) {
    EXPECT_FLOAT_EQ(a.Fighter(target)->health, 100);
    EXPECT_EQ(a.Hits(target), 0);
    const Report r = PeerReport(target);
    EXPECT_FLOAT_EQ(Number(r, "health"), 100);
    EXPECT_EQ(Number(r, "hits"), 0);
  }
  // The master turns the other player's fighter: refused here and there.
  ASSERT_TRUE(a.net->FindView(theirs)->Send(RemoteCalls::MoveToTheLeft));
  ASSERT_TRUE(RunUntil([&] {
    return PeerLogged("refused MoveToTheLeft on view " + std::to_string(theirs) + " from actor 1");
  })) << Lines();
  EXPECT_TRUE(log.Contains("refused MoveToTheLeft"));
  EXPECT_FALSE(a.Fighter(theirs)->flip);
  EXPECT_EQ(Number(PeerReport(theirs), "flip"), 0);
}

TEST_F(OnlineFightTest, TheOwnersMovesReachTheOtherDeviceThroughTheStream) {
  Person::Player* copy = a.Fighter(theirs);
  const float start = copy->ChestRB()->position().x;
  // The other player walks its fighter to the left: it turns, and moves.
  ASSERT_EQ(
      Ask("play " + TouchScript().Hold(0, 1, 1, kMoveStick, kMoveStick - engine::Vector2{kPush, 0}).Text(), "playing"),
      "playing")
      << Lines();
  ASSERT_TRUE(RunUntil([&] { return copy->flip && copy->ChestRB()->position().x < start - 0.8f; }))
      << "seen here at x " << copy->ChestRB()->position().x << "\n"
      << Lines();
  // Once it stands, both devices agree on where it stands.
  ASSERT_TRUE(RunUntil([&] {
    const Report r = PeerReport(theirs);
    return std::abs(Number(r, "x") - copy->ChestRB()->position().x) < 0.05f &&
           std::abs(Number(r, "y") - copy->ChestRB()->position().y) < 0.05f;
  })) << Lines();
  const Report onPeer = PeerReport(theirs);
  EXPECT_EQ(Number(onPeer, "flip"), 1);
  EXPECT_EQ(Number(onPeer, "mine"), 1);
  EXPECT_EQ(Number(onPeer, "local"), 1) << "their local player is their own fighter";
  EXPECT_EQ(Number(onPeer, "following"), 0);
  EXPECT_EQ(Number(PeerReport(ours), "following"), 1);

  // Here: the copy follows, our own fighter is the local player, and the controls serve it.
  EXPECT_FALSE(copy->IsOurs());
  EXPECT_TRUE(a.Fighter(ours)->IsOurs());
  EXPECT_EQ(Person::Player::LocalPlayerInstance, a.Fighter(ours)->gameObject());
  RightJoystick* aim = DualJoystickTouchContoller::Instance()->rightJoystick.get();
  ASSERT_NE(aim, nullptr);
  aim->SetLocalPlayer();
  EXPECT_EQ(aim->localPlayer.get(), a.Fighter(ours)->GetComponent<GunPosition>());
  EXPECT_EQ(engine::FindObjectOfType<InputSelector>()->pl.get(), a.Fighter(ours));
  // The room's first player fights on the body layer, the other on the enemy's.
  EXPECT_EQ(a.Fighter(ours)->gameObject()->layer(), kBody);
  EXPECT_EQ(copy->gameObject()->layer(), kEnemyBody);
}

}  // namespace
}  // namespace Brawler::Testing
