/*
 * Measures and places children in a grid of equal cells. CalculateSizes reports what the grid
 * needs along one axis, while SetLayout sets only widths in the horizontal pass and places the
 * children along both axes in the vertical one. The horizontal pass has to come first: with a
 * flexible constraint the column count is worked out from the group's current width, and the row
 * count follows from it.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
// Rounds up, so a partly filled line still counts: 7 children in 3 columns give (7 + 2) / 3 = 3
// rows.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::FlexibleCount(float available, float cell, float gap, int pad) const {
  if (cell + gap <= 0.0f) return INT_MAX;
  // n cells have only n - 1 gaps, so one gap is added before dividing: 320 wide with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The small extra keeps a rounding error from losing a cell
  // that fits exactly.
  const float n = std::floor((available - static_cast<float>(pad) + gap + 0.001f) / (cell + gap));
  // One cell is the least, even when the space is narrower than it; the cap keeps the cast within
  // the range of int.
  return n >= 1.0f ? static_cast<int>(std::min(n, 1e6f)) : 1;
}

LayoutSettings GridLayoutGroup::Settings() const {
  LayoutSettings s = LayoutGroup::Settings();
  s << cellSize.x << cellSize.y << spacing.x << spacing.y << static_cast<float>(startCorner)
    << static_cast<float>(startAxis) << static_cast<float>(constraint) << static_cast<float>(constraintCount);
  return s;
}

LayoutSizes GridLayoutGroup::CalculateSizes(int axis) const {
  const int n = static_cast<int>(Children().size());
  const int count = std::max(constraintCount, 1);
  LayoutSizes s;
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = CeilDiv(n, count);
    } else {
      // Prefers a roughly square grid, so 10 children ask for 4 columns, while the minimum stays
      // at one.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding.horizontal());
    s.min = pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
    // The product counts a gap after the last column too, hence the subtraction.
    s.preferred = pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x;
  } else {
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
      rows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
      rows = count;
    } else {
      const RectTransform* rt = rectTransform();
      const float width = rt ? rt->rect().width : 0.0f;
      rows = CeilDiv(n, FlexibleCount(width, cellSize.x, spacing.x, padding.horizontal()));
    }
    s.min = s.preferred =
        static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

void GridLayoutGroup::SetLayout(int axis) {
  const RectTransform* rt = rectTransform();
  const auto children = Children();
  if (!rt || children.empty()) return;
  if (axis == 0) {
    // Widths first, so that what lies in the cells can lay itself out across them.
    for (RectTransform* c : children) c->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, cellSize.x);
    return;
  }
  const int n = static_cast<int>(children.size());
  const Rect r = rt->rect();
  const int count = std::max(constraintCount, 1);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count;
    if (n > cellsX) cellsY = CeilDiv(n, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count;
    if (n > cellsY) cellsX = CeilDiv(n, cellsY);
  } else {
    cellsX = FlexibleCount(r.width, cellSize.x, spacing.x, padding.horizontal());
    cellsY = FlexibleCount(r.height, cellSize.y, spacing.y, padding.vertical());
  }
  // The enum's low bit picks the right side and the next bit the bottom: LowerLeft is 2, which
  // gives 0 and 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Counts only the cells in use, so that alignment applies to the visible block: 3 children in
    // 5 fixed columns align as 3 wide. The early return for no children keeps the upper bound n at
    // 1 or more, as clamp needs.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
  }
  const Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                         static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  const Vector2 start{StartOffset(r, 0, required.x), StartOffset(r, 1, required.y)};
  for (int i = 0; i < n; ++i) {
    // Filling rows of 3, the child at index 5 lands in column 2 of row 1.
    int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrors within the used columns, so with 3 of them the first child goes to column 2, the
    // rightmost.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform* c = children[static_cast<size_t>(i)];
    SetChildAlongAxis(c, r, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(c, r, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace engine
