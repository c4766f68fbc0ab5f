/*
 * Turns waypoints into the lines a follower must cross, one per waypoint, in a single walk from
 * the start position.
 */
#include "bots/APath.h"

namespace Brawler::ArtificialIntelligence::Path {

APath::APath(const std::vector<engine::Vector2>& waypoints, engine::Vector2 startPos, float turnDst)
    : lookPoints(waypoints) {
  finishLineIndex = static_cast<int>(lookPoints.size()) - 1;
  turnBoundaries.reserve(lookPoints.size());
  engine::Vector2 previousPoint = startPos;
  for (size_t i = 0; i < lookPoints.size(); ++i) {
    const engine::Vector2 currentPoint = lookPoints[i];
    const engine::Vector2 dirToCurrentPoint = (currentPoint - previousPoint).normalized();
    // With a turn distance of 2, a start at (0, 0) and waypoints (10, 0) and (20, 0), boundaries
    // lie at x = 8 and 20.
    const engine::Vector2 turnBoundaryPoint =
        static_cast<int>(i) == finishLineIndex ? currentPoint : currentPoint - dirToCurrentPoint * turnDst;
    turnBoundaries.emplace_back(turnBoundaryPoint, previousPoint - dirToCurrentPoint * turnDst);
    previousPoint = turnBoundaryPoint;
  }
}

}  // namespace Brawler::ArtificialIntelligence::Path
