// Holding a gun: the hands mirror to the side the aim points beyond the flip threshold, stay as they
// are inside it, and a two-handed gun's muzzle follows them.
#include "tests/weapons/GunFixture.h"

namespace Brawler::Testing {
namespace {

class GunHoldingTest : public GunTest {};

TEST_F(GunHoldingTest, TheHandsMirrorOnlyBeyondTheFlipThreshold) {
  Weapons::GunController* gun = GiveGun("ShotGun");
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(holder->twoHands);
  Run(0.3f);
  const float t = GunPosition::kFlipAim;
  struct Case {
    float x;
    bool flipped;
  } steps[] = {{0.8f, false},     {-(t - 0.02f), false}, {-(t + 0.02f), true}, {-0.8f, true},
               {t - 0.02f, true}, {t + 0.02f, false},    {0.8f, false}};
  for (const Case& c : steps) {
    holder->BotJoystick({c.x, 0.3f});
    for (int i = 0; i < 3; ++i) engine.Frame(kStep);
    EXPECT_EQ(holder->flip, c.flipped) << "aim x " << c.x;
  }
  // The two-handed gun points to the side of the hands.
  holder->BotJoystick({-0.9f, 0.1f});
  Run(0.5f);
  ASSERT_TRUE(holder->flip);
  EXPECT_LT(gun->MuzzleDirection().x, 0.0f);
  holder->BotJoystick({0.9f, 0.1f});
  Run(0.5f);
  ASSERT_FALSE(holder->flip);
  EXPECT_GT(gun->MuzzleDirection().x, 0.0f);
}

}  // namespace
}  // namespace Brawler::Testing
