// Every gun kind in the practice arena: the player takes it, its bullet's damage is read from its
// impact asset, it fires at the dummy, and the run report's match section books damage by that kind.
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "tests/weapons/GunFixture.h"

namespace Brawler::Testing {
namespace {

class EveryGunTest : public GunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryGunTest, ThePlayerHitsTheDummyWithIt) {
  const std::string kind = GetParam();
  for (const char* lying : {"Pistol", "MachineGun"})  // the arena's own guns stay out of reach
    if (engine::GameObject* go = engine::GameObject::Find(lying)) go->SetActive(false);
  Weapons::GunController* gun = GiveGun(kind);
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(holder->hasGun);
  {
    // A bot weighs guns by this: the bullet's impact asset is the one named after its template.
    engine::LogCapture log;
    EXPECT_GT(gun->BulletDamage(), gun->upgrades.damage) << kind;
    EXPECT_FALSE(log.Contains("error: ")) << log.text();
  }
  Run(0.5f);
  const engine::Vector2 to = dummy->ChestRB()->position() - gun->MuzzlePosition();
  Hold(to.normalized(), 200);
  const auto& counts = Weapons::WeaponReport::Of(gun->Kind());
  EXPECT_GT(counts.shots, 0) << kind;
  EXPECT_GT(counts.hits, 0) << kind;
  EXPECT_GT(counts.damage, 0) << kind;
  const auto guns = Weapons::WeaponReport::Describe();
  EXPECT_TRUE(guns.contains(kind)) << guns.dump();
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryGunTest,
                         ::testing::Values("AcidGun", "FlareGun", "LaserGun", "Pistol", "SawGun", "GrenadeLauncher",
                                           "CrabGun", "MachineGun", "ShotGun", "DragonGun"));

}  // namespace
}  // namespace Brawler::Testing
