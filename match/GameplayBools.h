#pragma once
// The four flags of a match that the level's spawners, turrets, movers and swipe input read. One
// instance per level scene, made by the scene's container; every flag starts false.

namespace Brawler::Matches {

class GameplayBools {
 public:
  /// Gun spawners count their drop time only while set: set at round start (or by a spawner that
  /// waits for no message), cleared when the game-over slide comes in.
  bool gunSpawnerStart = false;
  /// Turrets fire only while set: set by the turrets, cleared when the game-over slide comes in.
  bool turretStartFire = false;
  /// Set when the game-over slide comes in; never cleared.
  bool turretEnd = false;
  /// Waypoint movers and swipe input run only while set: set at round start, never cleared.
  bool startSpawn = false;
};

}  // namespace Brawler::Matches
