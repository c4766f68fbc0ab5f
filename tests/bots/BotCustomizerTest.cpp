// The level's bot spawner: how many bots, which heroes, on which layers, and what it does with a
// level that lacks spawn points or a hero that lacks a roster entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bots/BotCustomizer.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/MatchSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "tests/bots/BotFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::Bot;
using ArtificialIntelligence::BotCustomizer;

// Checks the spawner by setting a session type, a bot count and the heroes, activating it, running
// one frame and looking at the bots then in the scene. Spawner builds it on an inactive object, so
// its points are in place before its start code runs; the story test does the same by hand.
// Session type and bot count are static, so TearDown resets them to keep one test from steering
// the next. The last two tests ask for the default roster without spawning anything.
class BotCustomizerTest : public BotTest {
 protected:
  void SetUp() override {
    BotTest::SetUp();
    profile = PlayerGlobalSettings::Instance();
    if (!profile) GTEST_SKIP() << "no profile in this set-up";
    // The spawner's choice of layers depends on this tuning value, and the layer expectations
    // below are written for it.
    tuning.settings().layerMask.enemyBodyLayer = kEnemyBody;
  }
  void TearDown() override {
    Matches::MatchSettings::SetSessionType(GameSessionType::None);
    StaticSettings::botCount = 0;
    BotTest::TearDown();
  }
  engine::Transform* Point(engine::Vector2 at) {
    engine::GameObject* go = engine::GameObject::Create("Point");
    go->transform()->setPosition(at);
    return go->transform();
  }
  /// A spawner with `count` spawn points for single fights and deathmatches.
  BotCustomizer* Spawner(int count) {
    engine::GameObject* go = engine::GameObject::Create("BotSpawner");
    go->SetActive(false);
    auto* spawner = go->AddComponent<BotCustomizer>();
    for (int i = 0; i < count; ++i) {
      // Points stand 3 apart from x = -6, so three of them lie at -6, -3 and 0. Both lists get the
      // same places because single fights and deathmatches read different ones.
      spawner->points.emplace_back(Point({-6.0f + 3 * i, 1.2f}));
      spawner->enemyPoints.emplace_back(Point({-6.0f + 3 * i, 1.2f}));
    }
    spawner->playerPoint = Point({8, 1.2f});
    go->SetActive(true);
    return spawner;
  }
  static std::vector<Bot*> Bots() { return engine::FindObjectsOfType<Bot>(); }
  PlayerGlobalSettings* profile = nullptr;
};

TEST_F(BotCustomizerTest, ASingleFightSpawnsTheProfilesRandomHero) {
  // The session type is left at None, which takes the hero from randomBot. Three points are
  // offered, so the single bot comes from the count and not from a lack of places.
  StaticSettings::botCount = 1;
  profile->randomBot = HeroType::Pirate;
  Spawner(3);
  engine.Frame(kStep);
  const auto bots = Bots();
  ASSERT_EQ(bots.size(), 1u);
  EXPECT_EQ(bots[0]->current->heroType, HeroType::Pirate);
  EXPECT_EQ(bots[0]->gameObject()->layer(), kEnemyBody) << "the first bot keeps its template's layer";
}

TEST_F(BotCustomizerTest, ADeathmatchSpawnsAtMostThreeBotsOnTheirOwnLayers) {
  // Five are asked for and three are spawned; the spawner also writes the reduced number back to
  // the static count.
  StaticSettings::botCount = 5;
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEDeathmatch);
  profile->deathmatchBots = {HeroType::Ninja, HeroType::Robot, HeroType::Joker};
  BotCustomizer* spawner = Spawner(3);
  engine.Frame(kStep);
  EXPECT_EQ(StaticSettings::botCount, 3);
  const auto bots = Bots();
  ASSERT_EQ(bots.size(), 3u);
  // Keyed by hero, so the check does not depend on the order in which the scene search returns the
  // bots.
  std::map<HeroType, int> layerOf;
  for (const Bot* b : bots) layerOf[b->current->heroType] = b->gameObject()->layer();
  EXPECT_EQ(layerOf[HeroType::Ninja], kEnemyBody);
  EXPECT_EQ(layerOf[HeroType::Robot], kSecondEnemyBody);
  EXPECT_EQ(layerOf[HeroType::Joker], kSecondBody);
  // The deathmatch points: the enemies' and then the player's.
  ASSERT_EQ(spawner->deathMatchPoints.size(), 4u);
  // Three enemy points and one player point make four, with the player's at the end.
  EXPECT_EQ(spawner->deathMatchPoints.back(), (engine::Vector2{8, 1.2f}));
}

TEST_F(BotCustomizerTest, TooFewSpawnPointsAndHeroesWithoutARosterEntryAreLoggedAndSkipped) {
  // Three bots for two points: the first two still spawn, and the third is logged and left out.
  StaticSettings::botCount = 3;
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEDeathmatch);
  profile->deathmatchBots = {HeroType::Ninja, HeroType::Robot, HeroType::Joker};
  // Capturing has to begin before the spawner is made, or messages logged while it starts would be
  // missed.
  engine::LogCapture log;
  Spawner(2);
  engine.Frame(kStep);
  EXPECT_EQ(Bots().size(), 2u);
  EXPECT_TRUE(log.Contains("no spawn point for bot 3")) << log.text();

  BotCustomizer* spawner = Spawner(1);
  // With an empty roster no hero can be found, so SpawnBot logs that and returns null.
  spawner->allBots.clear();
  EXPECT_EQ(spawner->SpawnBot(HeroType::Ninja, -1, {0, 1.2f}), nullptr);
  EXPECT_TRUE(log.Contains("has no bot in the roster"));
}

TEST_F(BotCustomizerTest, AStoryLevelSpawnsItsOwnEnemiesAndSkipsThoseWithoutASpawnPoint) {
  Matches::MatchSettings::SetSessionType(GameSessionType::StoryMode1);
  Settings story;
  StoryLevel level;
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  // The level carries the active scene's name so that the spawner can match it to the arena that
  // is running.
  level.LevelName = scene ? scene->name() : std::string();
  // Three enemies meet two spawn points below, so Homer, the last in the list, is the one skipped.
  level.enemyTypesOnThisLevel = {HeroType::Witcher, HeroType::Kitana, HeroType::Homer};
  story.storyModeSettings.story.push_back(level);
  engine::GameObject* go = engine::GameObject::Create("BotSpawner");
  go->SetActive(false);
  auto* spawner = go->AddComponent<BotCustomizer>();
  // The override flag, the settings and the points are all set while the object is inactive,
  // because activation lets the spawner start with whatever it has.
  spawner->IsOverrideBotInstantiatingAsset = true;
  spawner->SetSettings(&story);
  spawner->points = {Point({-6, 1.2f}), Point({-2, 1.2f})};
  engine::LogCapture log;
  go->SetActive(true);
  engine.Frame(kStep);
  std::vector<HeroType> heroes;
  for (const Bot* b : Bots()) heroes.push_back(b->current->heroType);
  // Sorting removes the search order from the comparison. The expected list is therefore written
  // in enum order, not in the level's order.
  std::sort(heroes.begin(), heroes.end());
  EXPECT_EQ(heroes, (std::vector<HeroType>{HeroType::Witcher, HeroType::Kitana}));
  EXPECT_TRUE(log.Contains("has 3 enemies but 2 spawn points")) << log.text();
  for (const Bot* b : Bots()) EXPECT_EQ(b->gameObject()->layer(), kEnemyBody) << "story bots keep their layer";
}

TEST_F(BotCustomizerTest, TheRosterNamesATemplateForEveryHero) {
  const auto roster = BotCustomizer::DefaultRoster();
  // One less than the number of enum names, because None has no entry.
  EXPECT_EQ(roster.size(), EnumNames<HeroType>::names.size() - 1);
  for (const auto& entry : roster) {
    EXPECT_NE(entry.heroType, HeroType::None);
    EXPECT_EQ(entry.botPrefab.name, std::string("Bot_") + EnumName(entry.heroType));
  }
}

TEST_F(BotCustomizerTest, TheRosterFollowsItsFileAsItStandsAtEachAsk) {
  // Every arena's load asks for the roster: the answer is the file's as it reads now, and a broken
  // file is logged at every ask.
  const std::string previousRoot = engine::Assets::Root();
  // The process id in the folder name keeps test runs going on at the same time from overwriting
  // each other's roster.
  const auto dir = std::filesystem::temp_directory_path() / ("brawler-roster-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Settings");
  engine::Assets::SetRoot(dir.string());
  struct Step {
    const char* text;
    std::vector<std::string> prefabs;  // none: the file does not read
  };
  // The order matters: an unchanged file is read twice, then a changed one, then a broken one
  // twice, and a good one again, so an answer kept from an earlier ask would show up.
  const Step steps[] = {
      {R"({"allBots": [{"heroType": 1, "botPrefab": "Bot_A"}]})", {"Bot_A"}},
      {R"({"allBots": [{"heroType": 1, "botPrefab": "Bot_A"}]})", {"Bot_A"}},
      {R"({"allBots": [{"heroType": 1, "botPrefab": "Bot_B"}, {"heroType": 2, "botPrefab": "Bot_C"}]})",
       {"Bot_B", "Bot_C"}},
      {R"({"allBots": [)", {}},
      {R"({"allBots": [)", {}},
      {R"({"allBots": [{"heroType": 1, "botPrefab": "Bot_A"}]})", {"Bot_A"}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the roster is read. Opening it also empties the previous step's file.
    std::ofstream(dir / BotCustomizer::RosterAsset) << steps[i].text;
    // A new capture for each step means the second broken read must log its own message and cannot
    // pass on the first one's.
    engine::LogCapture log;
    std::vector<std::string> prefabs;
    for (const auto& entry : BotCustomizer::DefaultRoster()) prefabs.push_back(entry.botPrefab.name);
    EXPECT_EQ(prefabs, steps[i].prefabs);
    EXPECT_EQ(log.Contains("could not be read"), steps[i].prefabs.empty()) << log.text();
  }
  // The asset root is shared by the whole process, so it is put back before the folder it points
  // to is deleted.
  engine::Assets::SetRoot(previousRoot);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Brawler::Testing
