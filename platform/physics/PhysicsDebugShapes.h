#pragma once
// The physics world as simple world-space shapes, for a renderer to draw on request: collider
// outlines, joint links and the contact points of the last step with their normals.
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct PhysicsDebugShapes {
  struct Line {
    Vector2 from, to;
    Color color;
  };
  struct Circle {
    Vector2 center;
    float radius = 0.0f;
    Color color;
  };
  struct Polygon {
    std::vector<Vector2> points;  // closed outline, counter-clockwise
    Color color;
  };

  std::vector<Line> lines;
  std::vector<Circle> circles;
  std::vector<Polygon> polygons;

  // The colours used, so that a legend or a test can tell the kinds apart.
  static constexpr Color kStatic{0.5f, 0.9f, 0.5f, 1.0f};
  static constexpr Color kKinematic{0.5f, 0.5f, 0.9f, 1.0f};
  static constexpr Color kDynamic{0.9f, 0.7f, 0.7f, 1.0f};
  static constexpr Color kSleeping{0.6f, 0.6f, 0.6f, 1.0f};
  static constexpr Color kTrigger{0.9f, 0.9f, 0.3f, 1.0f};
  static constexpr Color kJoint{0.5f, 0.8f, 0.8f, 1.0f};
  static constexpr Color kContact{1.0f, 0.2f, 0.2f, 1.0f};
};

}  // namespace engine
