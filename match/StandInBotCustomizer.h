#pragma once
// The level's bot spawner until the bot roster takes its place (it is registered under the roster's
// data name "BotCustomizer", which the roster registers again over it). It spawns the level's bots
// as the roster does, but each bot is a fighter from the common template that stands still, so that
// bot matches can be played before bots fight.
#include <vector>

#include "match/IBotSpawner.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Brawler::Matches {

class SpawnInLevelBounds;

class StandInBotCustomizer : public engine::Component, public IBotSpawner {
 public:
  static constexpr const char* DataName = "BotCustomizer";

  std::vector<engine::Ref<engine::Transform>> points;
  engine::Ref<engine::Transform> playerPoint;
  std::vector<engine::Ref<engine::Transform>> enemyPoints;
  std::vector<engine::Vector2> deathMatchPoints;

  template <class V>
  void Fields(V& v) {
    v("points", points);
    v("playerPoint", playerPoint);
    v("enemyPoints", enemyPoints);
  }

  StandInBotCustomizer();
  ~StandInBotCustomizer() override;
  void Start() override;

  engine::Vector2 PlayerPoint() const override;
  engine::Vector2 GetDeathmatchPoint() override;
  Targets::Target* SpawnDeathmatch(HeroType hero, int layer, engine::Vector2 point) override;
  Targets::Target* SpawnBot(HeroType hero, int layer, engine::Vector2 point);

 private:
  std::unique_ptr<SpawnInLevelBounds> spawnInLevelBounds;
};

}  // namespace Brawler::Matches
