// A gun online, two devices in one room of the real room server on loopback: the other player's
// fighter takes a gun the master dropped and fires at the master's fighter. Only the master decides
// the hits: each is booked once on both devices, with the same damage, and both see the same health.
// The master's gun drops and bomb rain come out alike on both devices; the other player's are refused.
// A crab is a room object: the master steers it to its target and tells both devices its end, so
// one crab walks and explodes on both and its blast is booked once.
#include "fighters/GunPosition.h"
#include "foundation/RemoteCalls.h"
#include "match/TwoPlayerGunFix.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkView.h"
#include "tests/fighters/TouchScript.h"
#include "tests/fighters/online/OnlineFightFixture.h"
#include "tests/weapons/online/GunDevice.h"
#include "weapons/EndBombsSpawner.h"
#include "weapons/GunController.h"
#include "weapons/GunSpawner.h"
#include "weapons/ImpactEffectsList.h"

namespace Brawler::Testing {
namespace {

class GunOnlineTest : public OnlineFightFixture {
 protected:
  std::string PeerPath() const override { return BRAWLER_GUN_NET_PEER_PATH; }

  void SetUp() override {
    OnlineFightFixture::SetUp();
    if (HasFatalFailure()) return;
    ArmForGuns(a);
    ASSERT_EQ(Ask("arm", "armed"), "armed") << Lines();
  }
};

TEST_F(GunOnlineTest, TheOtherPlayersShotsAreDecidedByTheMasterAndBookedOnceOnBothDevices) {
  // The master drops a pistol onto the other player's fighter, which takes it on its own device.
  const engine::Vector2 at = a.Fighter(theirs)->ChestRB()->position() + engine::Vector2{0, 0.6f};
  const int gunView = a.Client().InstantiateRoomObject("Gun_Pistol", {at.x, at.y}, 0);
  ASSERT_GT(gunView, 0);
  ASSERT_TRUE(RunUntil([&] { return Ask("gun " + std::to_string(theirs), "gun") == "gun Pistol"; })) << Lines();
  ASSERT_TRUE(RunUntil([&] { return HeldGun(a, theirs) == "Pistol"; })) << "taken on both devices";
  auto* gun = a.net->FindView(gunView)->GetComponent<Weapons::GunController>();
  ASSERT_NE(gun, nullptr);
  const float damage = Weapons::ImpactEffectsList::Get("Bullet")->damage + gun->upgrades.damage;

  // Their fighter fires toward ours for two seconds of its time.
  const float startedAt = Number(PeerReport(theirs), "time");
  ASSERT_EQ(Ask("play " + TouchScript().Hold(0.2, 2.2, 3, kAimStick, kAimStick - engine::Vector2{kPush, 0}).Text(),
                "playing"),
            "playing");
  OnlineLedger* ledger = a.Ledger();
  ASSERT_TRUE(RunUntil([&] { return !ledger->bookings.empty(); }, 20.0))
      << "a shot landed; fired " << gun->shotsFired << "\n"
      << Lines();
  // Their script ends in their time and the last bullets have landed or flown off.
  ASSERT_TRUE(RunUntil([&] { return Number(PeerReport(theirs), "time") > startedAt + 3.5f; }, 20.0)) << Lines();
  RunFrames(60);
  const auto hits = static_cast<int>(ledger->bookings.size());
  ASSERT_TRUE(RunUntil([&] {
    const Report r = PeerReport(ours);
    return Number(r, "bookings") == hits && Number(r, "hits") == hits;
  })) << Lines();
  for (const OnlineLedger::Booking& b : ledger->bookings) {
    EXPECT_EQ(b.dealerView, theirs);
    EXPECT_EQ(b.takerView, ours);
    EXPECT_FLOAT_EQ(b.damage, damage);
  }
  EXPECT_EQ(a.Hits(ours), hits) << "the master applied each hit once";
  EXPECT_FLOAT_EQ(a.Fighter(ours)->health, 100 - damage * static_cast<float>(hits));
  const Report onPeer = PeerReport(ours);
  EXPECT_EQ(Number(onPeer, "bookings"), hits) << "booked once there too";
  EXPECT_EQ(Number(onPeer, "hits"), hits);
  EXPECT_FLOAT_EQ(Number(onPeer, "health"), 100 - damage * static_cast<float>(hits));
  EXPECT_FLOAT_EQ(a.Fighter(theirs)->health, 100) << "the shooter took nothing";
}

TEST_F(GunOnlineTest, OneCrabWalksAndExplodesOnBothDevicesAndItsBlastIsBookedOnce) {
  const engine::Vector2 at = a.Fighter(theirs)->ChestRB()->position() + engine::Vector2{0, 0.6f};
  const int gunView = a.Client().InstantiateRoomObject("Gun_CrabGun", {at.x, at.y}, 0);
  ASSERT_GT(gunView, 0);
  ASSERT_TRUE(RunUntil([&] { return Ask("gun " + std::to_string(theirs), "gun") == "gun CrabGun"; })) << Lines();
  ASSERT_TRUE(RunUntil([&] { return HeldGun(a, theirs) == "CrabGun"; })) << "taken on both devices";
  ASSERT_EQ(Crabs(), "crabs 0 out=0 landed=0 blasts=0 x=0 y=0") << "no crab before the shot";

  // One crab, thrown down at their feet, toward our fighter, as the master's burst throws each (a crab gun's
  // bullets come from the master alone).
  engine::NetworkView* gun = a.net->FindView(gunView);
  ASSERT_TRUE(gun && gun->Send(RemoteCalls::Bullet, engine::Vector2{-0.15f, -1}, 7));
  OnlineLedger* ledger = a.Ledger();
  ASSERT_TRUE(RunUntil([&] { return Crabs().find(" blasts=1 ") != std::string::npos; }, 20.0)) << Crabs() << "\n"
                                                                                               << Lines();
  const std::string here = Crabs();
  ASSERT_TRUE(RunUntil([&] { return Ask("crabs", "crabs").find(" blasts=1 ") != std::string::npos; })) << Lines();
  RunFrames(120);
  const Report crabsHere = Parse(Crabs()), crabsThere = Parse(Ask("crabs", "crabs"));
  EXPECT_EQ(Crabs().substr(0, 8), "crabs 1 ") << "one crab made here: " << Crabs();
  EXPECT_EQ(Ask("crabs", "crabs").substr(0, 8), "crabs 1 ") << "one crab there, the master's";
  for (const Report* r : {&crabsHere, &crabsThere}) {
    EXPECT_EQ(Number(*r, "out"), 0) << "back in the pool";
    EXPECT_EQ(Number(*r, "landed"), 1) << "it walked";
    EXPECT_EQ(Number(*r, "blasts"), 1) << "one explosion";
  }
  // The copy there goes where the master's states put it and explodes when the call reaches it, after
  // moving on for as long as the states and the call took: on a loaded machine 0.24 apart after a walk
  // of 2.75 units. It walked alike when it ended within half a unit of the master's.
  EXPECT_NEAR(Number(crabsThere, "x"), Number(crabsHere, "x"), 0.5f) << "it walked alike there: " << here;
  EXPECT_NEAR(Number(crabsThere, "y"), Number(crabsHere, "y"), 0.5f);
  EXPECT_LT(Number(crabsHere, "x"), a.Fighter(theirs)->ChestRB()->position().x - 0.5f) << "it walked to ours";

  ASSERT_EQ(ledger->bookings.size(), 1u) << "one blast hit, on our fighter";
  const float damage = ledger->bookings[0].damage;
  EXPECT_EQ(ledger->bookings[0].dealerView, theirs);
  EXPECT_EQ(ledger->bookings[0].takerView, ours);
  EXPECT_GT(damage, 0);
  EXPECT_EQ(a.Hits(ours), 1);
  EXPECT_FLOAT_EQ(a.Fighter(ours)->health, 100 - damage);
  ASSERT_TRUE(RunUntil([&] { return Number(PeerReport(ours), "hits") == 1; })) << Lines();
  const Report onPeer = PeerReport(ours);
  EXPECT_EQ(Number(onPeer, "bookings"), 1) << "booked once there too";
  EXPECT_FLOAT_EQ(Number(onPeer, "health"), 100 - damage);
  EXPECT_FLOAT_EQ(a.Fighter(theirs)->health, 100) << "the thrower took nothing";
}

TEST_F(GunOnlineTest, OneGunTakenByBothPlayersWithinARoundTripIsLetGoByBothOnBothDevices) {
  // Their fighter takes a pistol on its device; ours takes the same pistol on this one before it
  // heard of their take (the call its take sends), so each device has both fighters holding it.
  const engine::Vector2 at = a.Fighter(theirs)->ChestRB()->position() + engine::Vector2{0, 0.6f};
  const int gunView = a.Client().InstantiateRoomObject("Gun_Pistol", {at.x, at.y}, 0);
  ASSERT_GT(gunView, 0);
  ASSERT_TRUE(RunUntil([&] { return HeldGun(a, theirs) == "Pistol"; })) << Lines();
  auto* ourHolder = a.Fighter(ours)->GetComponent<GunPosition>();
  auto* theirHolder = a.Fighter(theirs)->GetComponent<GunPosition>();
  ASSERT_TRUE(ourHolder && theirHolder && ourHolder->networkView);
  ASSERT_TRUE(RemoteCalls::Send(ourHolder->networkView.get(), RemoteCalls::GetGun, gunView));
  ASSERT_EQ(HeldGun(a, ours), "Pistol");
  ASSERT_EQ(ourHolder->HeldGun(), theirHolder->HeldGun()) << "one gun in both hands here";
  ASSERT_TRUE(RunUntil([&] { return Ask("gun " + std::to_string(ours), "gun") == "gun Pistol"; })) << Lines();

  // The master's fix sees one gun held twice and has both let go of it, here and there.
  engine::GameObject* fixObject = engine::GameObject::Create("GunFix");
  auto* fix = fixObject->AddComponent<Matches::TwoPlayerGunFix>();
  fix->SetGuns({ourHolder, theirHolder});
  ASSERT_TRUE(RunUntil([&] { return HeldGun(a, ours) == "none" && HeldGun(a, theirs) == "none"; })) << Lines();
  for (const int view : {ours, theirs})
    EXPECT_TRUE(RunUntil([&] { return Ask("gun " + std::to_string(view), "gun") == "gun none"; })) << view << "\n"
                                                                                                   << Lines();
  EXPECT_FALSE(a.net->FindView(gunView)->GetComponent<Weapons::GunController>()->gp) << "nobody holds it";
}

TEST_F(GunOnlineTest, TheMastersDrawDropsTheSameGunOnBothDevicesAndAnotherPlayersDrawOrSwitchOnIsRefused) {
  engine::LogCapture log;
  ASSERT_EQ(Ask("select 1", "selected"), "selected 1");
  ASSERT_TRUE(RunUntil([&] { return log.Contains("refused SelectGun"); })) << log.text();
  EXPECT_TRUE(PeerLogged("refused SelectGun")) << "refused on the sender too\n" << Lines();
  RunFrames(30);
  EXPECT_EQ(ActiveGuns(), 0);
  EXPECT_EQ(Ask("guns", "guns"), "guns 0");

  // The master's draw: one room gun, switched on at the spawner on both devices, and takeable.
  engine::NetworkView* view = a.net->FindView(kSpawnerView);
  ASSERT_NE(view, nullptr);
  auto* spawner = view->GetComponent<Weapons::GunSpawner>();
  ASSERT_TRUE(RemoteCalls::Send(view, RemoteCalls::SelectGun, 1));
  ASSERT_TRUE(RunUntil([&] { return ActiveGuns() == 1 && Ask("guns", "guns") == "guns 1"; })) << Lines();
  EXPECT_EQ(spawner->dropped, 1);
  ASSERT_TRUE(spawner->lastDropped);
  EXPECT_NEAR(spawner->lastDropped->transform()->position().x, kSpawnerAt.x, 0.5f);
  auto* gun = spawner->lastDropped->GetComponent<Weapons::GunController>();
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->canBeTaken);
  EXPECT_GT(gun->GunViewId(), 0) << "a room object both devices know";

  // Switching a gun on is the master's too; and the master's call naming no gun is ignored everywhere.
  spawner->lastDropped->SetActive(false);
  ASSERT_TRUE(RunUntil([&] { return ActiveGuns() == 0; }));
  ASSERT_EQ(Ask("activate " + std::to_string(gun->GunViewId()), "activated"), "activated 1");
  ASSERT_TRUE(RunUntil([&] { return log.Contains("refused SetGunActiveNetwork"); })) << log.text();
  ASSERT_TRUE(RemoteCalls::Send(view, RemoteCalls::SetGunActiveNetwork, theirs));
  ASSERT_TRUE(RunUntil([&] { return PeerLogged("no pooled gun with view id " + std::to_string(theirs)); })) << Lines();
  EXPECT_TRUE(log.Contains("no pooled gun with view id " + std::to_string(theirs)));
  RunFrames(30);
  EXPECT_EQ(ActiveGuns(), 0);
  EXPECT_EQ(spawner->dropped, 1);
}

TEST_F(GunOnlineTest, TheMastersBombRainThrowsTheSameBombsOnBothDevicesAndAnotherPlayersBombsAreRefused) {
  engine::LogCapture log;
  // The rain is out on both devices; the master's first draw, and the one each throw schedules
  // after it, are far off, so only sent bombs fall.
  Weapons::EndBombsSpawner* rain = BombRain(a);
  ASSERT_NE(rain, nullptr);
  const float spawnDelay = rain->spawnDelay;
  rain->spawnDelay = 1000;
  StartBombRain(a, 1000);
  ASSERT_EQ(Ask("rain 0.1", "raining"), "raining") << Lines();
  ASSERT_EQ(Ask("throw 0.5 0 30 1", "threw"), "threw 1");
  ASSERT_EQ(Ask("bombnet " + std::to_string(theirs) + " 1", "bombnet"), "bombnet 1");
  ASSERT_TRUE(RunUntil([&] { return log.Contains("refused SpawnObject") && log.Contains("refused SetBombNetwork"); }))
      << log.text();
  ASSERT_TRUE(RunUntil([&] { return PeerLogged("refused SpawnObject") && PeerLogged("refused SetBombNetwork"); }))
      << "refused on the sender too\n"
      << Lines();
  RunFrames(30);
  EXPECT_EQ(rain->thrown, 0);
  EXPECT_EQ(Number(Parse(Ask("bombs", "bombs")), "thrown"), 0) << "the other player's own rain draws nothing";

  // The master's throw: the same bomb, at the same place and turn, on both devices.
  ASSERT_TRUE(RemoteCalls::Send(a.net->FindView(kBombRainView), RemoteCalls::SpawnObject, -1.0f, 0.0f, 45.0f, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return rain->thrown == 1 && Number(Parse(Ask("bombs", "bombs")), "thrown") == 1; }))
      << Lines();
  const Report first = Parse(Ask("bombs", "bombs"));
  EXPECT_NEAR(Number(first, "x"), rain->transform()->position().x - 1.0f, 1e-4);
  EXPECT_NEAR(Number(first, "y"), rain->transform()->position().y, 1e-4);
  EXPECT_NEAR(Number(first, "rot"), 45, 1e-3);
  EXPECT_NEAR(rain->lastThrow.position.x, Number(first, "x"), 1e-4);

  // The master's own rain (out afresh on both devices, counting from 0): each bomb it draws falls
  // alike on both devices. It is stopped here before the other device's count starts again, so
  // that both counts start from the same bomb.
  rain->setEnabled(false);
  ASSERT_EQ(Ask("rain 0.1", "raining"), "raining") << Lines();
  rain->spawnDelay = spawnDelay;
  StartBombRain(a, 0.1f);
  for (int bombs = 1; bombs <= 3; ++bombs) {
    Report there;
    ASSERT_TRUE(RunUntil([&] {
      there = Parse(Ask("bombs", "bombs"));
      return rain->thrown >= bombs && Number(there, "thrown") == rain->thrown;
    })) << "bomb "
        << bombs << "\n"
        << Lines();
    if (rain->thrown != Number(there, "thrown")) continue;  // the next one came meanwhile
    EXPECT_NEAR(Number(there, "x"), rain->lastThrow.position.x, 1e-3) << bombs;
    EXPECT_NEAR(Number(there, "y"), rain->lastThrow.position.y, 1e-3) << bombs;
    EXPECT_NEAR(Number(there, "rot"), rain->lastThrow.rotation, 1e-2) << bombs;
    EXPECT_NEAR(Number(there, "force"), rain->lastThrow.force, 1e-3) << bombs;
  }
  // Stopped on the master, the rain stops everywhere; once the last fuse has burnt, the fighters'
  // health is the same on both devices (only the master's blasts count), and a fighter the master's
  // blast killed is dead on both. A blast on a dead body is each device's own (its copy of the very
  // bomb that killed may land there after the kill), so a dead fighter is compared by what the
  // killing blast left.
  rain->setEnabled(false);
  RunFrames(150);
  const auto sameOnBoth = [&](int view) {
    const Report there = PeerReport(view);
    return Number(there, "decided") == a.DecidedHealth(view) &&
           Number(there, "alive") == (a.Fighter(view)->alive ? 1.0f : 0.0f);
  };
  const auto here = [&](int view) {
    return std::to_string(a.DecidedHealth(view)) + (a.Fighter(view)->alive ? " alive" : " dead");
  };
  ASSERT_TRUE(RunUntil([&] { return sameOnBoth(ours) && sameOnBoth(theirs); }))
      << "ours " << here(ours) << ", theirs " << here(theirs) << "\n"
      << Lines();
}

}  // namespace
}  // namespace Brawler::Testing
