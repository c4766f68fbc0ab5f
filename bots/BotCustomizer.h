#pragma once
// The level's bot spawner: when the level starts it spawns a random hero in single fights, the three
// chosen heroes in a deathmatch, and the level's own enemies in story levels, each from its hero's
// roster entry, and tells the match's ledger of every new bot.
#include <memory>
#include <string>
#include <vector>

#include "foundation/HeroType.h"
#include "foundation/Settings.h"
#include "match/IBotSpawner.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Brawler::Matches {
class SpawnInLevelBounds;
}

namespace Brawler::ArtificialIntelligence {

/// One hero of the roster and the template its bots are made from.
struct BotStruct {
  std::string botname;
  HeroType heroType = HeroType::None;
  engine::PrefabRef botPrefab;
  bool useThisBot = false;
  template <class V>
  void Fields(V& v) {
    v("botname", botname);
    v("heroType", heroType);
    v("botPrefab", botPrefab);
    v("useThisBot", useThisBot);
  }
};

class BotCustomizer : public engine::Component, public Matches::IBotSpawner {
 public:
  static constexpr const char* DataName = "BotCustomizer";
  /// The roster every level uses unless it lists its own.
  static constexpr const char* RosterAsset = "Settings/BotRoster.json";

  bool IsOverrideBotInstantiatingAsset = false;
  bool IsSelectBotsToTest = false;
  std::vector<BotStruct> allBots;
  std::vector<engine::Ref<engine::Transform>> points;
  engine::Ref<engine::Transform> playerPoint;
  std::vector<engine::Ref<engine::Transform>> enemyPoints;
  Settings* settings = nullptr;
  std::unique_ptr<Matches::SpawnInLevelBounds> spawnInLevelBounds;
  std::vector<engine::Vector2> deathMatchPoints;

  template <class V>
  void Fields(V& v) {
    v("IsOverrideBotInstantiatingAsset", IsOverrideBotInstantiatingAsset);
    v("IsSelectBotsToTest", IsSelectBotsToTest);
    v("allBots", allBots);
    v("points", points);
    v("playerPoint", playerPoint);
    v("enemyPoints", enemyPoints);
  }

  BotCustomizer();
  ~BotCustomizer() override;
  /// The settings the story enemies are read from (the match's when none is given).
  void SetSettings(Settings* given) { settings = given; }
  void Awake() override;
  void Start() override;

  /// A bot of the hero at the point (depth 0, no rotation); its parts go on `layer` unless it is
  /// negative. None (with a log line) when the hero has no roster entry or template.
  Targets::Target* SpawnBot(HeroType hero, int layer, engine::Vector2 point);
  Targets::Target* SpawnDeathmatch(HeroType hero, int layer, engine::Vector2 point) override;
  engine::Vector2 GetDeathmatchPoint() override;
  engine::Vector2 PlayerPoint() const override;
  void SetEnemyPointsVec();

  /// The roster asset's entries.
  static std::vector<BotStruct> DefaultRoster();

 private:
  void SpawnSessionBots();
  void SpawnTestBots();
  void SpawnStoryBots();
  const BotStruct* EntryOf(HeroType hero) const;
};

}  // namespace Brawler::ArtificialIntelligence
