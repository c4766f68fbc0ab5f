// The deathmatch arenas' respawn points: a fighter that dies comes back at a point drawn among the
// arena's player and enemy points whose box (5 x 7, centred 1 below the point) meets nothing solid.
// Each arena's points must be free once the fighters have left them, or every respawn waits for one
// and then falls back to the first enemy's spawn.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "bots/BotCustomizer.h"
#include "fighters/Player.h"
#include "foundation/StaticSettings.h"
#include "match/MatchSettings.h"
#include "match/SpawnInLevelBounds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(DeathmatchPointsTest, EveryRespawnPointOfEveryDeathmatchArenaIsFreeOnceTheFightersLeave) {
  const auto levels = Matches::MatchSettings::LevelsOf(GameSessionType::PVEDeathmatch);
  ASSERT_FALSE(levels.empty());
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    ScopedDataFolder data;
    StaticSettings::IsGameStarted = false;
    ASSERT_TRUE(Matches::MatchSettings::ChooseLevel(GameSessionType::PVEDeathmatch, level));
    engine::Engine engine;
    StartHeadlessSession(engine, "PVEDeathmatch");
    ArtificialIntelligence::BotCustomizer* customizer = nullptr;
    for (int i = 0; i < static_cast<int>(60 / kFrame); ++i) {
      customizer = engine::FindObjectOfType<ArtificialIntelligence::BotCustomizer>();
      if (customizer && StaticSettings::IsGameStarted && engine::SceneManager::GetActiveScene() &&
          engine::SceneManager::GetActiveScene()->name() == level)
        break;
      engine.Frame(kFrame);
    }
    ASSERT_NE(customizer, nullptr) << "the round never started";
    ASSERT_TRUE(StaticSettings::IsGameStarted);
    // The fighters stand where they were spawned: take them out of the way.
    for (Person::Player* fighter : engine::FindObjectsOfType<Person::Player>()) fighter->gameObject()->SetActive(false);
    engine.Frame(kFrame);
    customizer->SetEnemyPointsVec();
    ASSERT_EQ(customizer->deathMatchPoints.size(), 4u);
    const Matches::SpawnInLevelBounds finder;
    for (const engine::Vector2 point : customizer->deathMatchPoints)
      EXPECT_TRUE(finder.IsFree(point)) << "the respawn point (" << point.x << ", " << point.y << ") is never free";
  }
  Matches::MatchSettings::ChooseLevel(GameSessionType::PVEDeathmatch, "");
}

}  // namespace
}  // namespace Brawler::Testing
