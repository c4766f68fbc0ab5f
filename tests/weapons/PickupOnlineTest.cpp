// Pickups online, two devices in one room of the real room server on loopback: the other player's
// fighter takes a first-aid kit and a shield the master put down. The taker's owner claims each; both
// devices heal once and put one bubble on that fighter, with the taker's owner's upgrades. Rick,
// the other player's fighter, dropping low teleports once, to one place on both devices: his owner
// picks it.
#include <cmath>

#include "fighters/DamageEntry.h"
#include "fighters/Hit.h"
#include "platform/core/GameObject.h"
#include "tests/fighters/online/OnlineFightFixture.h"
#include "tests/weapons/online/GunDevice.h"
#include "weapons/BoostDataHolder.h"
#include "weapons/ShieldBubble.h"

namespace Brawler::Testing {
namespace {

class PickupOnlineTest : public OnlineFightFixture {
 protected:
  std::string PeerPath() const override { return BRAWLER_GUN_NET_PEER_PATH; }

  void SetUp() override {
    OnlineFightFixture::SetUp();
    if (HasFatalFailure()) return;
    ArmForGuns(a);
    ASSERT_EQ(Ask("arm", "armed"), "armed") << Lines();
  }

  /// A room object of that template just above their fighter.
  int DropOnTheirs(const std::string& prefab) {
    const engine::Vector2 at = a.Fighter(theirs)->ChestRB()->position() + engine::Vector2{0, 0.5f};
    return a.Client().InstantiateRoomObject(prefab, {at.x, at.y}, 0);
  }
};

TEST_F(PickupOnlineTest, TheOtherPlayersFighterTakesAKitAndAShieldOnceOnBothDevices) {
  // The master hurts their fighter first, so that the kit has something to heal.
  HealthSystem::Hit hit;
  hit.victim = a.Fighter(theirs);
  hit.damage = 40;
  ASSERT_TRUE(HealthSystem::DamageEntry::Apply(hit));
  ASSERT_TRUE(RunUntil([&] { return Number(PeerReport(theirs), "health") == 60; })) << Lines();
  ASSERT_FLOAT_EQ(a.Fighter(theirs)->health, 60);

  const float heal = Boosts::BoostDataHolder::Asset(BoostData::AssetPath)->firstAidHp;
  ASSERT_GT(DropOnTheirs("Pickup_FirstAid"), 0);
  ASSERT_TRUE(RunUntil([&] { return Number(PeerReport(theirs), "health") == 60 + heal; })) << Lines();
  ASSERT_TRUE(RunUntil([&] { return a.Fighter(theirs)->health == 60 + heal; }));
  RunFrames(60);
  EXPECT_FLOAT_EQ(a.Fighter(theirs)->health, 60 + heal) << "healed once here";
  EXPECT_FLOAT_EQ(Number(PeerReport(theirs), "health"), 60 + heal) << "healed once there";

  ASSERT_GT(DropOnTheirs("Pickup_ShieldBasic"), 0);
  const float hp = Boosts::BoostDataHolder::Asset(BoostData::AssetPath)->BasicShield.hp;
  ASSERT_TRUE(RunUntil([&] { return a.Fighter(theirs)->shieldHealth > 0; })) << Lines();
  ASSERT_TRUE(RunUntil([&] { return Ask("shield " + std::to_string(theirs), "shield") == Shield(a, theirs); }))
      << Lines();
  RunFrames(30);
  EXPECT_EQ(Shield(a, theirs), "shield " + std::to_string(static_cast<int>(hp)) + " 1") << "one bubble here";
  EXPECT_EQ(Ask("shield " + std::to_string(theirs), "shield"), Shield(a, theirs)) << "the same bubble there";
  EXPECT_EQ(Shield(a, ours), "shield 0 0") << "our fighter took nothing";
}

TEST_F(PickupOnlineTest, RickLandsAtOnePlaceOnBothDevices) {
  ASSERT_TRUE(MakeRick(a, theirs));
  ASSERT_EQ(Ask("rick " + std::to_string(theirs), "rick"), "rick 1") << Lines();
  RunFrames(30);  // his free places are looked for
  // The master drops their fighter below Rick's mark: the owner's device picks the place.
  HealthSystem::Hit hit;
  hit.victim = a.Fighter(theirs);
  hit.damage = 85;
  ASSERT_TRUE(HealthSystem::DamageEntry::Apply(hit));
  ASSERT_TRUE(RunUntil([&] { return RickTeleports(a, theirs).rfind("teleports 1 ", 0) == 0; }))
      << RickTeleports(a, theirs) << " there: " << Ask("teleports " + std::to_string(theirs), "teleports") << " "
      << Ask("report " + std::to_string(theirs), "report") << "\n"
      << Lines();
  const std::string here = RickTeleports(a, theirs);
  ASSERT_TRUE(RunUntil([&] { return Ask("teleports " + std::to_string(theirs), "teleports") == here; })) << here << "\n"
                                                                                                         << Lines();
  RunFrames(30);
  EXPECT_EQ(RickTeleports(a, theirs), here) << "one teleport here";
  EXPECT_EQ(Ask("teleports " + std::to_string(theirs), "teleports"), here) << "the same one there";
  // The copy here follows its owner a few frames behind (more on a loaded machine, while he still falls
  // from the place he landed at), so both are read until they stand together: two devices that
  // teleported him to two places never do.
  engine::Vector2 chest, there;
  const bool together = RunUntil([&] {
    chest = a.Fighter(theirs)->ChestRB()->position();
    const auto report = PeerReport(theirs);
    there = {Number(report, "x"), Number(report, "y")};
    return std::abs(chest.x - there.x) < 1.0f && std::abs(chest.y - there.y) < 1.0f;
  });
  EXPECT_TRUE(together) << "their fighter stands at one place on both devices: here " << chest.x << ", " << chest.y
                        << ", there " << there.x << ", " << there.y;
}

}  // namespace
}  // namespace Brawler::Testing
