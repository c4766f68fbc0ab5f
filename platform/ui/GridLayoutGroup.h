#pragma once
// Lays the children out in a grid of equal cells, filling rows (or columns) from a start corner.
// The number of columns follows the width unless a fixed column or row count is asked for.
#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  /// Fill rows first (Horizontal) or columns first.
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes CalculateSizes(int axis) const override;
  void SetLayout(int axis) override;
  LayoutSettings Settings() const override;

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

 private:
  int FlexibleCount(float available, float cell, float gap, int pad) const;
};

}  // namespace engine
