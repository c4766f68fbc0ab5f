// Pictures of the pickups at work in the practice arena, kept in the build folder to look at
// ("pickup_<look>.png"): each bubble worn, a jet flight, an anti-gravity field, an ameba hunting,
// crabs landed and crabs climbing a wall, Rick's portal and the Witcher's and Wonder Woman's shields. Each look must
// change what is drawn where it is: the pixel there differs from the arena's own picture.
#include <map>
#include <string>
#include <utility>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/AntiGrav.h"
#include "weapons/Boost.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/Shield.h"
#include "weapons/SpecialsCon.h"
#include "weapons/SuperAmeba.h"

namespace Brawler::Testing {
namespace {

class PickupScreenshotTest : public GunTest {
 protected:
  GameOptions Options() const override {
    GameOptions options = GunTest::Options();
    options.drawOnlyWhenAsked = false;
    return options;
  }
  void SetUp() override {
    GunTest::SetUp();
    if (LevelSettings* active = LevelSettings::Active())
      if (auto game = LevelSettings::LoadAsset()) {
        active->shieldEffects = game->shieldEffects;
        active->specials = game->specials;
      }
    render = engine.GetModule<engine::RenderModule>();
    Run(0.5f);
  }
  engine::Renderer::Pixel At(engine::Vector2 world) {
    const engine::Vector2 px = engine::Camera::main()->WorldToPixels().MultiplyPoint(world);
    return render->renderer()->ReadPixel(static_cast<int>(px.x), static_cast<int>(px.y));
  }
  static bool Same(engine::Renderer::Pixel a, engine::Renderer::Pixel b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
  }
  void Save(const std::string& look) {
    EXPECT_TRUE(render->SaveScreenshot(std::string(BRAWLER_BINARY_DIR) + "/pickup_" + look + ".png"));
  }
  engine::RenderModule* render = nullptr;
};

const char* const kLooks[] = {"basic", "shock", "thorns", "mirror",  "jet",    "antigrav",
                              "ameba", "crabs", "portal", "witcher", "wonder", "wallCrabs"};

class EachLook : public PickupScreenshotTest, public ::testing::WithParamInterface<const char*> {
 protected:
  /// Sets the look up; returns where it shows and how long it plays before the picture.
  std::pair<engine::Vector2, float> Make(const std::string& look) {
    const engine::Vector2 chest = player->ChestRB()->position(), other = dummy->ChestRB()->position();
    const std::map<std::string, std::string> shields = {{"basic", "Pickup_ShieldBasic"},
                                                        {"shock", "Pickup_ShieldShock"},
                                                        {"thorns", "Pickup_ShieldThorns"},
                                                        {"mirror", "Pickup_ShieldMirror"}};
    if (auto it = shields.find(look); it != shields.end()) {
      auto* p = engine::Prefabs::Instantiate(it->second, {0, 30}, 0)->GetComponent<Weapons::Shield>();
      engine.Frame(kFrame);
      p->SetShield(player);
      return {chest + engine::Vector2{0, 0.95f}, 0.3f};
    }
    if (look == "jet") {
      auto* jet = engine::Prefabs::Instantiate("Pickup_Jet", {0, 30}, 0)->GetComponent<Boosts::Boost>();
      jet->JetActivation(*player);
      return {jet->hashedRectTransform->transform()->position(), 0.0f};
    }
    if (look == "antigrav") {
      engine::GameObject* f = engine::Prefabs::Instantiate("Pickup_AntiGrav", other + engine::Vector2{0, -0.6f}, 0);
      engine.Frame(kFrame);
      engine::Collision2D touch;
      touch.gameObject = dummy->gameObject();
      f->GetComponent<Boosts::AntiGrav>()->OnCollisionEnter2D(touch);
      return {other + engine::Vector2{2.5f, 1.5f}, 1.0f};
    }
    if (look == "ameba") {
      engine::GameObject* a = engine::Prefabs::Instantiate("Ameba", chest + engine::Vector2{1.5f, 2.5f}, 0);
      a->GetComponent<Boosts::SuperAmeba>()->StartHunting(player->current.get(), 250, 8, 50);
      return {a->transform()->position(), 0.0f};
    }
    if (look == "crabs") {
      // Three crabs landed beside the dummy (the arena's walls lie outside the camera's frame).
      engine::Vector2 at;
      for (int i = 0; i < 3; ++i) {
        at = {other.x + 1.4f + 0.5f * static_cast<float>(i), 0.11f};
        engine::GameObject* c = engine::Prefabs::Instantiate("CrabBullet", at, 0);
        c->SetActive(true);
        c->GetComponent<Weapons::CollisionEffectsController>()->shootedUnit = player->current.get();
      }
      return {at, 0.0f};
    }
    if (look == "wallCrabs") {
      // A wall block beyond the dummy (the arena's walls lie outside the camera's frame); two crabs
      // behind it walk toward the dummy and climb it.
      engine::GameObject* wall = engine::GameObject::Create("Block");
      wall->setLayer(engine::LayerMask::NameToLayer("Wall"));
      wall->transform()->setPosition({other.x + 1.6f, 1.0f});
      wall->AddComponent<engine::BoxCollider2D>()->setSize({0.3f, 2.0f});
      auto* sprite = wall->AddComponent<engine::SpriteRenderer>();
      sprite->setShape(engine::SpriteShape::Rectangle);
      sprite->setSize({0.3f, 2.0f});
      sprite->setColor(engine::Color{0.45f, 0.47f, 0.55f, 1});
      for (int i = 0; i < 2; ++i) {
        engine::GameObject* c =
            engine::Prefabs::Instantiate("CrabBullet", {other.x + 2.1f + 0.45f * static_cast<float>(i), 0.11f}, 0);
        c->SetActive(true);
        auto* crab = c->GetComponent<Weapons::CollisionEffectsController>();
        crab->shootedUnit = player->current.get();
        crab->targetTransform = {player->current.get(), dummy->current.get()};
      }
      return {{other.x + 1.85f, 0.6f}, 1.0f};
    }
    const std::map<std::string, std::pair<std::string, Person::Player*>> specials = {
        {"portal", {"Teleport", player}}, {"witcher", {"WitcherShield", player}}, {"wonder", {"WWShield", dummy}}};
    const auto& [prefab, on] = specials.at(look);
    const engine::Vector2 at = on->ChestRB()->position() + engine::Vector2{look == "portal" ? 2.3f : 0.0f, 0};
    engine::GameObject* made =
        engine::Prefabs::Instantiate(prefab, at, 0, look == "portal" ? nullptr : on->transform());
    made->SetActive(true);
    return {look == "portal" ? at : at + engine::Vector2{0, 0.95f}, 0.3f};
  }
};

TEST_P(EachLook, IsDrawnWhereItIs) {
  ASSERT_TRUE(render->ready());
  const std::string look = GetParam();
  const auto [where, plays] = Make(look);
  const engine::Renderer::Pixel before = At(where);
  Run(plays + kFrame);
  EXPECT_FALSE(Same(At(where), before)) << look << " is not drawn at " << where.x << ", " << where.y;
  Save(look);
}

INSTANTIATE_TEST_SUITE_P(Pickups, EachLook, ::testing::ValuesIn(kLooks));

}  // namespace
}  // namespace Brawler::Testing
