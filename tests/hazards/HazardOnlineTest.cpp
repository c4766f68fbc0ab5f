// Hazards online, two devices in one room of the real room server on loopback: only the master
// decides, and both devices see the same turret shots along the same barrel, the same laser beams,
// the same axe drops and the same way-point platform; a barrel the master breaks blasts on both and
// its damage is booked once. The other player's hazard calls, and its hits on a destructible, are
// refused.
#include <cmath>

#include "fighters/DamageEntry.h"
#include "fighters/Hit.h"
#include "hazards/BarrelHealth.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkView.h"
#include "tests/fighters/online/OnlineFightFixture.h"
#include "tests/hazards/online/HazardDevice.h"

namespace Brawler::Testing {
namespace {

class HazardOnlineTest : public OnlineFightFixture {
 protected:
  std::string PeerPath() const override { return BRAWLER_HAZARD_NET_PEER_PATH; }

  void SetUp() override {
    OnlineFightFixture::SetUp();
    if (HasFatalFailure()) return;
    // The barrel stands beside our fighter. The other device builds its hazards first, so that the
    // master's first calls find them there.
    barrelAt = a.Fighter(ours)->ChestRB()->position() + engine::Vector2{-1.2f, 0};
    const std::string arm = "arm " + std::to_string(barrelAt.x) + " " + std::to_string(barrelAt.y);
    ASSERT_EQ(Ask(arm, "armed"), "armed") << Lines();
    ArmForHazards(a, barrelAt);
  }

  Report PeerHazards() { return Parse(Ask("hazards", "hazards")); }
  Report OurHazards() { return Parse("hazards " + HazardReport(a)); }

  engine::Vector2 barrelAt;
};

TEST_F(HazardOnlineTest, BothDevicesSeeTheMastersShotsBeamsDropsAndPlatform) {
  // Long enough for several shots, beams, swings and way points.
  ASSERT_TRUE(RunUntil(
      [&] {
        const Report r = OurHazards();
        return Number(r, "shots") >= 4 && Number(r, "beams") >= 2 && Number(r, "drops") >= 2;
      },
      40.0))
      << HazardReport(a);
  StopHazards(a);
  RunFrames(90);
  const Report ours_ = OurHazards();
  Report theirs_;
  ASSERT_TRUE(RunUntil([&] {
    theirs_ = PeerHazards();
    return Number(theirs_, "shots") == Number(ours_, "shots") && Number(theirs_, "beams") == Number(ours_, "beams") &&
           Number(theirs_, "drops") == Number(ours_, "drops");
  })) << "ours: "
      << HazardReport(a) << "\n"
      << Lines();
  EXPECT_EQ(Number(theirs_, "axeStarted"), 1) << "the master's phase reached the other device";
  EXPECT_NEAR(Number(theirs_, "axeY"), Number(ours_, "axeY"), 1e-4f);
  EXPECT_NEAR(Number(theirs_, "angle"), Number(ours_, "angle"), 0.01f) << "the barrel's angle is streamed";
  EXPECT_NEAR(Number(theirs_, "px"), Number(ours_, "px"), 0.01f) << "the platform's place is streamed";
  EXPECT_NEAR(Number(theirs_, "py"), Number(ours_, "py"), 0.01f);
  EXPECT_EQ(Number(theirs_, "wp"), Number(ours_, "wp"));
}

TEST_F(HazardOnlineTest, ABarrelTheMasterBreaksBlastsOnBothAndItsDamageIsBookedOnce) {
  engine::NetworkView* view = a.net->FindView(kBarrelView);
  ASSERT_NE(view, nullptr);
  auto* barrel = view->GetComponent<Obstacle::BarrelHealth>();
  ASSERT_NE(barrel, nullptr);
  HealthSystem::Hit hit;
  hit.victim = barrel;
  hit.damage = 100;
  hit.onBody = false;
  ASSERT_TRUE(HealthSystem::DamageEntry::Apply(hit)) << "the master decides the hit on the barrel";
  ASSERT_TRUE(RunUntil([&] { return barrel->blasts == 1 && Number(PeerHazards(), "blasts") == 1; })) << Lines();
  RunFrames(60);
  OnlineLedger* ledger = a.Ledger();
  int booked = 0;
  for (const OnlineLedger::Booking& b : ledger->bookings) booked += b.takerView == ours;
  EXPECT_EQ(booked, 1) << "one blast, one booking here";
  EXPECT_EQ(a.Hits(ours), 1);
  const float health = a.Fighter(ours)->health;
  EXPECT_FLOAT_EQ(health, 100 - barrel->damage);
  ASSERT_TRUE(RunUntil([&] {
    const Report r = PeerReport(ours);
    return Number(r, "bookings") == 1 && Number(r, "hits") == 1;
  })) << Lines();
  RunFrames(60);
  const Report r = PeerReport(ours);
  EXPECT_EQ(Number(r, "bookings"), 1) << "the other device's blast books nothing of its own";
  EXPECT_FLOAT_EQ(Number(r, "health"), health);
  EXPECT_FLOAT_EQ(a.Fighter(theirs)->health, 100) << "out of the blast";
}

TEST_F(HazardOnlineTest, TheOtherPlayersHazardCallsAreRefused) {
  engine::LogCapture log;
  StopHazards(a);
  RunFrames(60);
  const Report before = OurHazards();
  for (const char* call : {"Fire", "ShootMethod", "ChangePos", "SetRandomWP"}) {
    ASSERT_EQ(Ask(std::string("cheat ") + call, "cheated"), "cheated 1") << call;
    ASSERT_TRUE(RunUntil([&] { return log.Contains(std::string("refused ") + call); })) << call << "\n" << log.text();
  }
  // A hit on a destructible is the master's too.
  ASSERT_EQ(Ask("forge " + std::to_string(kBarrelView), "forged"), "forged 1");
  ASSERT_TRUE(RunUntil([&] {
    return log.Contains("refused TakeDamageNetwork on view " + std::to_string(kBarrelView));
  })) << log.text();
  RunFrames(30);
  const Report after = OurHazards();
  for (const char* key : {"shots", "beams", "drops", "wp", "barrelHealth"})
    EXPECT_EQ(Number(after, key), Number(before, key)) << key;
  EXPECT_TRUE(PeerLogged("refused ChangePos")) << "refused on the sender too\n" << Lines();
}

}  // namespace
}  // namespace Brawler::Testing
