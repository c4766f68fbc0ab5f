// The hazard test arena, headless in the game's own engine: every hazard that runs by itself shows
// activity in the report within a round's first seconds, the teleporter throws the player's fighter
// out at its exit towards its side, the points the scene moves stand where it puts them, and the plate
// starts the lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "fighters/Player.h"
#include "foundation/StaticSettings.h"
#include "hazards/DoodleJump.h"
#include "hazards/HazardReport.h"
#include "hazards/OnOffButton.h"
#include "hazards/WaypointMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

class HazardArenaTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    GameOptions options;
    options.headless = true;
    options.drawOnlyWhenAsked = true;
    RegisterGame(engine, options);
    engine::SceneManager::LoadScene("HazardArena");
    engine.Frame(0.0f);
    ASSERT_TRUE(RunUntil(10, [] {
      return Person::Player::LocalPlayerInstance != nullptr && StaticSettings::IsGameStarted;
    })) << "the round never started";
    player = Person::Player::LocalPlayerInstance->GetComponent<Person::Player>();
    ASSERT_NE(player, nullptr);
  }

  template <class F>
  bool RunUntil(float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      engine.Frame(kFrame);
    }
    return done();
  }

  static const Hazards::HazardReport::Entry* Entry(const std::string& key) { return Hazards::HazardReport::Find(key); }

  engine::Engine engine;
  ScopedTuning tuning;
  Person::Player* player = nullptr;
};

TEST_F(HazardArenaTest, EveryHazardThatRunsByItselfShowsActivity) {
  engine.RunFrames(static_cast<int>(12 / kFrame), kFrame);
  const nlohmann::ordered_json report = Hazards::HazardReport::Describe();
  EXPECT_EQ(report["scene"], "HazardArena");
  struct Case {
    const char* key;
    const char* count;
  };
  for (const Case& c :
       {Case{"Turret/Barrel", "shots"}, Case{"Laser", "beams"}, Case{"Axe", "drops"}, Case{"Hoist", "reached"}}) {
    const Hazards::HazardReport::Entry* e = Entry(c.key);
    ASSERT_NE(e, nullptr) << c.key << "\n" << report.dump(1);
    const nlohmann::ordered_json& j = report["objects"][c.key];
    EXPECT_GT(j.value(c.count, 0), 0) << c.key << " " << c.count << "\n" << report.dump(1);
  }
}

TEST_F(HazardArenaTest, TheTeleporterThrowsThePlayerOutAtItsExitTowardsItsSide) {
  engine::GameObject* go = engine::GameObject::Find("Teleporter");
  ASSERT_NE(go, nullptr);
  auto* teleporter = go->GetComponent<DoodleJump>();
  ASSERT_NE(teleporter, nullptr);
  ASSERT_EQ(teleporter->enteringDirectionType, DoodleJump::JumpDirection::Left);
  int entered = 0;
  const auto id = teleporter->InTeleport.Add([&entered] { ++entered; });
  const float exitX = teleporter->destinationPoint->position().x;
  // The fighter's chest (its root, which carries its identity) enters the teleporter's box.
  teleporter->OnTriggerEnter2D(player->GetComponent<engine::Collider2D>());
  EXPECT_EQ(entered, 1) << "a player's fighter raises InTeleport";
  ASSERT_TRUE(player->isTeleporting);
  // Out at the exit and pushed: the chest's speed along x at its most, once it is out.
  float leftmost = 0;
  bool out = false;
  ASSERT_TRUE(RunUntil(3, [&] {
    const engine::Rigidbody2D* chest = player->ChestRB();
    if (std::abs(chest->position().x - exitX) < 1.0f) out = true;
    if (out) leftmost = std::min(leftmost, chest->velocity().x);
    return !player->isTeleporting;
  }));
  EXPECT_TRUE(out) << "out at the exit";
  EXPECT_LT(leftmost, -1.0f) << "thrown to the left";
  EXPECT_EQ(Entry("Teleporter")->teleports, 1);
  teleporter->InTeleport.Remove(id);
}

TEST_F(HazardArenaTest, ThePointsTheSceneMovesStandWhereItPutsThem) {
  // The scene moves the templates' own points (no second child of the name): the teleporter's exit,
  // the lift's and the hoist's far way point, and the hazards take them from there.
  struct Case {
    const char* point;
    engine::Vector2 at;  // the hazard's position plus the scene's local position of the point
  };
  for (const Case& c :
       {Case{"Teleporter/Exit", {6.0f, 3.8f}}, Case{"Lift/B", {-2.8f, 2.8f}}, Case{"Hoist/B", {-1.6f, 4.4f}}}) {
    SCOPED_TRACE(c.point);
    const std::string path = c.point;
    const size_t slash = path.find('/');
    const engine::Transform* hazard = engine::GameObject::Find(path.substr(0, slash))->transform();
    int named = 0;
    for (int i = 0; i < hazard->childCount(); ++i)
      named += hazard->GetChild(i)->gameObject()->name() == path.substr(slash + 1);
    EXPECT_EQ(named, 1);
    const engine::Transform* point = hazard->Find(path.substr(slash + 1));
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->position().x, c.at.x, 1e-4f);
    EXPECT_NEAR(point->position().y, c.at.y, 1e-4f);
  }
  EXPECT_EQ(engine::GameObject::Find("Teleporter")->GetComponent<DoodleJump>()->destinationPoint.get(),
            engine::GameObject::Find("Teleporter")->transform()->Find("Exit"));
  auto* lift = engine::GameObject::Find("Lift")->GetComponent<Level::WaypointMover>();
  ASSERT_EQ(lift->myWaypoints.size(), 2u);
  EXPECT_EQ(lift->myWaypoints[1].get(), engine::GameObject::Find("Lift")->transform()->Find("B"));
}

TEST_F(HazardArenaTest, ThePlateStartsTheLift) {
  auto* lift = engine::GameObject::Find("Lift")->GetComponent<Level::WaypointMover>();
  auto* plate = engine::GameObject::Find("Plate")->GetComponent<OnOffButton>();
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(plate, nullptr);
  const engine::Vector2 start = lift->platform->transform()->position();
  engine.RunFrames(60, kFrame);
  EXPECT_EQ(lift->platform->transform()->position(), start) << "not before a press";
  plate->isOn = true;
  engine.RunFrames(150, kFrame);
  EXPECT_GT(engine::Vector2::Distance(lift->platform->transform()->position(), start), 1.0f);
}

}  // namespace
}  // namespace Brawler::Testing
