#pragma once
// Where something sits inside a box: one of nine places (texts inside their rectangle, children
// inside a layout group).
#include "platform/core/Math.h"

namespace engine {

enum class Alignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

/// The place as fractions: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vector2 AlignmentFraction(Alignment a) {
  int i = static_cast<int>(a);
  if (i < 0 || i > 8) i = 0;
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
