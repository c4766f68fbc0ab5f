#pragma once
// A turn boundary of a followed path: the line through a point, perpendicular to the way it is
// approached, and which side of it a point lies on.
#include "platform/core/Math.h"

namespace Brawler::ArtificialIntelligence::Path {

struct Line {
  /// Stands in for an infinite slope.
  static constexpr float verticalLineGradient = 1e5f;

  float gradient = 0;
  float y_intercept = 0;
  engine::Vector2 pointOnLine_1, pointOnLine_2;
  float gradientPerpendicular = 0;
  bool approachSide = false;

  Line() = default;
  Line(engine::Vector2 pointOnLine, engine::Vector2 pointPerpendicularToLine);

  bool GetSide(engine::Vector2 p) const;
  bool HasCrossedLine(engine::Vector2 p) const { return GetSide(p) != approachSide; }
};

}  // namespace Brawler::ArtificialIntelligence::Path
