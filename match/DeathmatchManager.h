#pragma once
// The deathmatch of a PVEDeathmatch session: the dead come back after 2 s at a free point until
// sudden death, kill/death points are kept on every killing blow (in every mode), the match ends in
// sudden death when two fighters or fewer are alive, and the player is ranked by K/D points.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Brawler::Targets {
class Target;
}
namespace Brawler::Managers {
class HealthDamageManager;
}

namespace Brawler::Matches {

class IBotSpawner;
class MultiplayerManager;

class DeathmatchManager {
 public:
  static constexpr float kRespawnWait = 2.0f;
  /// Frames the respawn waits for a free point before it takes a spawn point of the level.
  static constexpr int kMaxPointWaitFrames = 300;

  std::vector<engine::Ref<Targets::Target>> deathmatchWinners;

  DeathmatchManager(Managers::HealthDamageManager* hdm, MultiplayerManager* mm);

  void DeathmatchDeath(Targets::Target* target);
  void UpdateKD(Targets::Target* damageDealer, Targets::Target* damageTaker);
  int GetPlayerStanding() const;

 private:
  engine::Routine Respawn(engine::Ref<Targets::Target> target);
  engine::Routine End();
  IBotSpawner* Spawner() const;
  engine::Vector2 FallbackPoint(const Targets::Target* target) const;

  Managers::HealthDamageManager* hdm;
  MultiplayerManager* mm;
  /// The spawner last found, kept while it is switched on and not being destroyed (a respawn asks
  /// each frame while it waits for a free point, and one spawner serves a level).
  mutable engine::Ref<engine::Component> spawner_;
};

}  // namespace Brawler::Matches
