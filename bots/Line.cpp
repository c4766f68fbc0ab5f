/*
 * Turns a point on a path and the point it is approached from into a boundary whose sides GetSide
 * can tell apart.
 */
#include "bots/Line.h"

namespace Brawler::ArtificialIntelligence::Path {

Line::Line(engine::Vector2 pointOnLine, engine::Vector2 pointPerpendicularToLine) {
  const float dx = pointOnLine.x - pointPerpendicularToLine.x;
  const float dy = pointOnLine.y - pointPerpendicularToLine.y;
  gradientPerpendicular = dx == 0 ? verticalLineGradient : dy / dx;
  // Approaching (2,0) from (0,0) gives a perpendicular slope of 0, so the boundary takes 1e5.
  gradient = gradientPerpendicular == 0 ? verticalLineGradient : -1 / gradientPerpendicular;
  y_intercept = pointOnLine.y - gradient * pointOnLine.x;
  pointOnLine_1 = pointOnLine;
  pointOnLine_2 = pointOnLine + engine::Vector2{1, gradient};
  // Comes last, since GetSide reads both points.
  approachSide = GetSide(pointPerpendicularToLine);
}

bool Line::GetSide(engine::Vector2 p) const {
  return (p.x - pointOnLine_1.x) * (pointOnLine_2.y - pointOnLine_1.y) >
         (p.y - pointOnLine_1.y) * (pointOnLine_2.x - pointOnLine_1.x);
}

}  // namespace Brawler::ArtificialIntelligence::Path
