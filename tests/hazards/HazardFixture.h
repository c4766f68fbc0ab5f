#pragma once
// The practice arena with hazards made beside its two fighters: objects built by hand, woken, and run
// at a fixed frame length in the game's own engine.
#include <string>

#include "foundation/LevelSettings.h"
#include "hazards/HazardReport.h"
#include "match/GameplayBools.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/fighters/ArenaFixture.h"

namespace Brawler::Testing {

class HazardTest : public ArenaTest {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    ArenaTest::SetUp();
    if (LevelSettings* active = LevelSettings::Active())
      if (auto game = LevelSettings::LoadAsset()) active->layerMask = game->layerMask;
    Hazards::HazardReport::Clear();
  }

  /// An object made switched off at `at`, to be filled in and switched on (woken) by the test.
  static engine::GameObject* Make(const std::string& name, engine::Vector2 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->setPosition(at);
    return go;
  }

  /// A floating box on a fighter's body layer, the size of a limb, switched on.
  static engine::Rigidbody2D* BodyBox(engine::Vector2 at) {
    engine::GameObject* go = Make("Limb", at);
    go->setLayer(engine::LayerMask::NameToLayer("body"));
    // Dynamic, as a fighter's part is (a kinematic body never touches a static trigger), but floating.
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->setGravityScale(0);
    go->AddComponent<engine::BoxCollider2D>()->setSize({0.3f, 0.3f});
    go->SetActive(true);
    return rb;
  }

  /// Steps physics-length frames.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  Matches::GameplayBools bools;
};

}  // namespace Brawler::Testing
