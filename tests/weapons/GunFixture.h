#pragma once
// The practice arena with guns: a gun of any kind handed to a fighter, whose trigger the test pulls
// through the aim vector (the fighter is steered like a bot, so nothing but the test aims).
#include <string>

#include "fighters/GunPosition.h"
#include "foundation/LevelSettings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "tests/fighters/ArenaFixture.h"
#include "weapons/GunController.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Testing {

class GunTest : public ArenaTest {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    ArenaTest::SetUp();
    // The guns' tuning comes from the game's own tuning asset.
    if (LevelSettings* active = LevelSettings::Active())
      if (auto game = LevelSettings::LoadAsset()) {
        active->layerMask = game->layerMask;
        active->disableGunTime = game->disableGunTime;
        active->takeCooldown = game->takeCooldown;
        active->dropGunForce = game->dropGunForce;
        active->aimSettings = game->aimSettings;
      }
    Weapons::WeaponReport::Clear();
    holder = player->GetComponent<GunPosition>();
    ASSERT_NE(holder, nullptr);
  }

  /// A gun of that kind made beside the player and taken by it; the player is steered by the test.
  Weapons::GunController* GiveGun(const std::string& kind, GunPosition* to = nullptr) {
    GunPosition* gp = to ? to : holder;
    gp->type = GunPosition::CharacterType::Bot;
    gp->BotJoystick({});
    engine::GameObject* go =
        engine::Prefabs::Instantiate("Gun_" + kind, gp->transform()->position() + engine::Vector2{0, 2}, 0);
    if (!go) return nullptr;
    auto* gun = go->GetComponent<Weapons::GunController>();
    engine.Frame(kFrame);
    gun->CollisionControl(gp->GetComponent<engine::Collider2D>());
    return gun;
  }

  /// Holds the trigger along `aim` for that many physics steps (frames of one step each).
  void Hold(engine::Vector2 aim, int steps) {
    holder->BotJoystick(aim);
    for (int i = 0; i < steps; ++i) engine.Frame(kStep);
  }

  GunPosition* holder = nullptr;
};

}  // namespace Brawler::Testing
