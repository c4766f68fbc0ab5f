// A real single fight started as a session, headless: a pistol dropped beside the bot once the round
// has started is taken by the bot, held in its hands and fired at the idle player.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "bots/Bot.h"
#include "fighters/GunPosition.h"
#include "fighters/Player.h"
#include "foundation/StaticSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/fighters/TestTuning.h"
#include "weapons/GunController.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Testing {
namespace {

class BotGunMatchTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override { StartHeadlessSession(engine, "PVEOneVSOne"); }

  /// Runs frames until the condition holds or the game time is up; whether it held.
  template <class F>
  bool RunUntil(float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      engine.Frame(kFrame);
    }
    return done();
  }

  ScopedDataFolder data;
  engine::Engine engine;
};

TEST_F(BotGunMatchTest, ABotTakesAPistolDroppedBesideItHoldsItInItsHandsAndFiresIt) {
  ArtificialIntelligence::Bot* bot = nullptr;
  ASSERT_TRUE(RunUntil(60, [&] {
    bot = engine::FindObjectOfType<ArtificialIntelligence::Bot>();
    return bot && StaticSettings::IsGameStarted;
  })) << "the round never started with a bot";
  Person::Player* player = nullptr;
  for (Person::Player* p : engine::FindObjectsOfType<Person::Player>())
    if (!dynamic_cast<ArtificialIntelligence::Bot*>(p)) player = p;
  ASSERT_NE(player, nullptr);

  // The pistol falls a little in front of the bot, on the player's side.
  const engine::Vector2 from = bot->transform()->position();
  const float toPlayer = player->transform()->position().x > from.x ? 1.0f : -1.0f;
  engine::GameObject* pistol = engine::Prefabs::Instantiate("Gun_Pistol", from + engine::Vector2{toPlayer, 1.0f}, 0);
  ASSERT_NE(pistol, nullptr);
  Weapons::WeaponReport::Clear();

  GunPosition* holder = bot->gunPos.get();
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(RunUntil(3, [&] { return holder->hasGun; })) << "the bot never took the pistol";
  EXPECT_EQ(holder->gunRB.get(), pistol->GetComponent<engine::Rigidbody2D>());
  // Its hand grips hold the gun's body.
  for (engine::DistanceJoint2D* grip : {holder->leftArm.get(), holder->rightArm.get()}) {
    ASSERT_NE(grip, nullptr) << "a bot's hand has no grip";
    if (grip->enabled()) {
      EXPECT_EQ(grip->connectedBody(), holder->gunRB.get());
    }
  }
  EXPECT_TRUE((holder->leftArm->enabled() && holder->leftArm->connectedBody() == holder->gunRB.get()) ||
              (holder->rightArm->enabled() && holder->rightArm->connectedBody() == holder->gunRB.get()))
      << "no hand grips the pistol";

  EXPECT_TRUE(RunUntil(15, [&] { return Weapons::WeaponReport::Of(WeaponType::Pistol).shots > 0; }))
      << "the bot held the pistol but never fired it";
}

}  // namespace
}  // namespace Brawler::Testing
