#pragma once
// The path a bot follows: its waypoints and one turn boundary per waypoint, each set back from its
// waypoint by the turn distance so that the bot turns toward the next point early.
#include <vector>

#include "bots/Line.h"
#include "platform/core/Math.h"

namespace Brawler::ArtificialIntelligence::Path {

class APath {
 public:
  std::vector<engine::Vector2> lookPoints;
  std::vector<Line> turnBoundaries;
  int finishLineIndex = -1;

  APath(const std::vector<engine::Vector2>& waypoints, engine::Vector2 startPos, float turnDst);
};

}  // namespace Brawler::ArtificialIntelligence::Path
