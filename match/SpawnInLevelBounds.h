#pragma once
// Free spawn points inside the level's bounding shape (the polygon of the object tagged
// "levelBounds"): points where a fighter-sized box overlaps nothing and ground lies below.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Component;
class PolygonCollider2D;
}  // namespace engine

namespace Brawler::Matches {

class SpawnInLevelBounds {
 public:
  /// The points the search keeps once it has found them.
  static constexpr int kWantedPoints = 7;
  /// The size of the box that must be free, and how far below the point its centre lies.
  static constexpr float kBoxWidth = 5.0f, kBoxHeight = 7.0f, kBoxDrop = 1.0f;
  /// A search that finds no point in this many attempts stops (and the callers fall back to the
  /// level's own spawn points).
  static constexpr int kMaxAttempts = 400;

  int layerMask = 0;
  std::vector<engine::Vector2> foundPositions;
  engine::Ref<engine::PolygonCollider2D> levelBounds;

  /// Does not search.
  SpawnInLevelBounds();
  /// Searches on `monoBeh` when the device is offline or `isMine`; with `async` one draw per frame.
  SpawnInLevelBounds(engine::Component* monoBeh, bool isMine, bool async);

  /// A free point among the found ones (shuffled first), or the no-point value (largest floats).
  engine::Vector2 GetFreePosition();
  engine::Vector2 GetFreePosition(std::vector<engine::Vector2>& positions);
  /// Runs the whole search at once.
  void SearchNow();

  /// Every physics layer but the ones that never block a spawn.
  static int SpawnBlockingMask();
  /// A point qualifies: the box is free and a ray straight down meets solid ground.
  bool Qualifies(engine::Vector2 point) const;
  bool IsFree(engine::Vector2 point) const;

 private:
  engine::Routine Search();
  bool FindBounds();
  /// The box the points are drawn in: the shape's bounds (always holding the origin), shrunk.
  bool PrepareBox();
  bool Searching() const;
  bool DrawOnce();
  std::array<float, 4> box_{};  // left, bottom, right, top
  int attempts_ = 0;
};

}  // namespace Brawler::Matches
