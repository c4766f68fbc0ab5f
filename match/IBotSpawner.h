#pragma once
// How the match spawns and dresses its offline opponents. The bot roster (bots/, above the match in
// the layers) implements both interfaces; the match only ever talks to them through here.
//
// Contract of IBotSpawner (the level's bot spawner, a component of every bot level; the match finds
// it in the scene with FindObjectOfType<IBotSpawner>()):
// - When the level starts, the spawner spawns the level's own bots by itself: in a bot session
//   (`StaticSettings::IsThisGameThisBot`) `botCount` bots (capped at 3) of the profile's `randomBot`,
//   or in a deathmatch of the profile's `deathmatchBots`; in a story level the story level's
//   `enemyTypesOnThisLevel`. Every bot it spawns is registered with the match's ledger
//   (`HealthDamageManager::OnSpawn` with the bot's Target) before it returns.
// - PlayerPoint: where the player's fighter spawns in a deathmatch.
// - GetDeathmatchPoint: a free deathmatch point now, or NoPoint() when none is free this frame (the
//   caller asks again on a later frame).
// - SpawnDeathmatch: a bot of that hero at the point, its body on `layer` (negative: the template's),
//   registered with the ledger, which moves the dead bot's entries to it; returns its Target.
//
// Contract of IBotSkinManager (the random bot heroes; static in the roster, installed here with
// BotSkins::Install so that the match can reach it without knowing the roster):
// - SetRandomBotObject(save): a uniformly drawn hero other than None, stored as the profile's
//   `randomBot` when `save` is set.
// - SetDeathMatchBots: fills the profile's `deathmatchBots` with three distinct heroes, none of them
//   None or the player's selected hero.
//
// Until the roster is installed the match uses BotSkins' own draws and the stand-in spawner
// (StandInBotCustomizer, data name "BotCustomizer"), whose bots stand still.
#include <limits>

#include "foundation/HeroType.h"
#include "platform/core/Math.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::Matches {

class IBotSpawner {
 public:
  virtual ~IBotSpawner() = default;
  static engine::Vector2 NoPoint() { return {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}; }
  static bool IsNoPoint(engine::Vector2 p) { return p.x == NoPoint().x && p.y == NoPoint().y; }

  virtual engine::Vector2 PlayerPoint() const = 0;
  virtual engine::Vector2 GetDeathmatchPoint() = 0;
  virtual Targets::Target* SpawnDeathmatch(HeroType hero, int layer, engine::Vector2 point) = 0;
};

}  // namespace Brawler::Matches
