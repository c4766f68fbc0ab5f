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

#include "fighters/GunPosition.h"
#include "fighters/InputSelector.h"
#include "fighters/RightJoystick.h"
#include "fighters/DualJoystickTouchContoller.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/fighters/PeerProcess.h"
#include "tests/fighters/TouchScript.h"
#include "tests/fighters/online/OnlineDevice.h"
#include "tests/net/NetTestSupport.h"

namespace Brawler::Testing {
namespace {

using Report = std::map<std::string, std::string>;

/// "report 1001 health=90 hits=1 ..." as keys and values.
Report Parse(const std::string& line) {
  Report out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    const auto eq = word.find('=');
    if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return out;
}

float Number(const Report& r, const std::string& key) {
  const auto found = r.find(key);
  return found == r.end() ? -1e9f : std::stof(found->second);
}

class OnlineFightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(a.Connect(server.Port()));
    ASSERT_TRUE(RunUntil([&] { return a.Client().State() == engine::ClientState::ConnectedToMaster; }));
    ASSERT_TRUE(a.Client().CreateRoom(engine::RoomOptions{2, true, true}));
    ASSERT_TRUE(RunUntil([&] { return a.Client().InRoom(); }));
    peer = std::make_unique<PeerProcess>(BRAWLER_FIGHTER_NET_PEER_PATH, server.Port());
    ASSERT_TRUE(peer->Running());
    ASSERT_TRUE(RunUntil([&] { return !peer->Find("joined").empty(); })) << Lines();
    ASSERT_TRUE(a.Client().IsMasterClient());

    ours = a.SpawnFighter({-gap / 2, 1.2f});
    ASSERT_GT(ours, 0);
    const std::string spawned = Ask("spawn " + std::to_string(gap / 2) + " 1.2", "spawned");
    ASSERT_FALSE(spawned.empty()) << Lines();
    theirs = std::stoi(spawned.substr(8));
    ASSERT_GT(theirs, 0);
    // Each device sees both fighters; then the round starts everywhere and they stand up.
    ASSERT_TRUE(RunUntil([&] { return a.Fighter(theirs) != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Number(Parse(Ask("report " + std::to_string(ours), "report")), "health") == 100; }))
        << Lines();
    a.StartRound();
    ASSERT_FALSE(Ask("start", "started").empty());
    RunFrames(60);
    ASSERT_TRUE(RunUntil([&] { return a.Fighter(theirs)->ChestRB()->isKinematic(); }))
        << "the other player's fighter follows its streamed state";
  }

  /// Runs this device's frames and reads the peer until `done` holds or `seconds` (real time) pass.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      a.Frame();
      if (peer) peer->Poll();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      a.Frame();
      peer->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  /// Sends a command to the peer and waits for its answer (the next line starting with `answer`).
  std::string Ask(const std::string& command, const std::string& answer) {
    const std::size_t from = peer->lines().size();
    if (!peer->Send(command)) return {};
    RunUntil([&] { return !peer->Find(answer, from).empty(); });
    return peer->Find(answer, from);
  }
  Report PeerReport(int viewId) { return Parse(Ask("report " + std::to_string(viewId), "report")); }
  std::string Lines() const {
    std::string all;
    for (const std::string& line : peer->lines()) all += "  peer: " + line + "\n";
    return all;
  }
  bool PeerLogged(const std::string& fragment) const {
    for (const std::string& line : peer->lines())
      if (line.rfind("log ", 0) == 0 && line.find(fragment) != std::string::npos) return true;
    return false;
  }

  /// How far apart the two fighters start.
  float gap = 3.0f;
  engine::nettest::ServerProcess server;
  OnlineDevice a;
  std::unique_ptr<PeerProcess> peer;
  int ours = 0;
  int theirs = 0;
};

// In the sanitizer build the two processes run several times slower and out of step, and the other
// device's fighter is often shoved out of reach before the first punch lands, so the two tests whose
// punch must land are left to the plain build there (they run in every plain build).
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_WHEN_SANITIZED() GTEST_SKIP() << "the punch timing needs the plain build"
#else
#define SKIP_WHEN_SANITIZED() (void)0
#endif

/// The fighters start within a punch of each other. (Walking into the other fighter pushes it
/// away: each device moves the other's fighter only as it is streamed, so neither gives way.)
class CloseFightTest : public OnlineFightTest {
 protected:
  CloseFightTest() { gap = 0.8f; }
};

TEST_F(CloseFightTest, TheMastersPunchesAreBookedAndAppliedOncePerHitOnBothDevices) {
  SKIP_WHEN_SANITIZED();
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
      << "\npeer's own: x=" << Number(PeerReport(theirs), "x") << "\n" << Lines();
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
  ASSERT_EQ(Ask("play " + TouchScript().Hold(0.2, 4, 3, kAimStick, kAimStick - engine::Vector2{kPush, 0}).Text(),
                "playing"),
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
  SKIP_WHEN_SANITIZED();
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
  ASSERT_TRUE(a.net->FindView(theirs)->RPC("MoveToTheLeft", engine::RpcTarget::All));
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
  ASSERT_EQ(Ask("play " + TouchScript().Hold(0, 1, 1, kMoveStick, kMoveStick - engine::Vector2{kPush, 0}).Text(),
                "playing"),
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
