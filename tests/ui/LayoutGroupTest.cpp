// Layout groups placing children, size fitters growing content, and what takes part in a layout.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

// Checks where layout groups, grids and size fitters put children, comparing screen rectangles
// that have their origin at the bottom left with y growing upwards. Each test adds a group to the
// fixture's shared panel, sets its fields, makes the children, runs one layout pass and only then
// reads the world rectangles, since positions are settled by that pass. The panel spans x 100 to
// 500 and y 100 to 400, so rows measured from the top count down from 400. The alignment and grid
// tests run one body over a table of cases.
class LayoutTest : public UiTestScene {
 protected:
  LayoutTest() {
    canvas = MakeCanvas();
    // A 400 x 300 panel whose bottom-left corner is at (100, 100) on the screen.
    panel = MakeRect("Panel", canvas->transform(), {400, 300}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
  }
  // Items become siblings in the order they are made, and the groups place them in that order, so
  // out[i] is the i-th place in the row, column or grid. The size is only a starting value: a
  // group that controls its children, or a grid, overwrites it.
  std::vector<RectTransform*> Children(int n, Vector2 size) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) out.push_back(MakeRect("Item" + std::to_string(i), panel, size));
    return out;
  }
  void Layout() { canvas->UpdateLayout(); }

  Canvas* canvas;
  RectTransform* panel;
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
  auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The first value is the left padding and the third the top, which gives the first item x = 100
  // + 10 and a top edge at 400 - 15.
  group->padding = {10, 20, 15, 5};
  group->spacing = 8;
  // Expansion is off in both directions so that the panel's spare room stays empty and the items
  // sit exactly one spacing apart.
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  auto items = Children(3, {100, 40});
  Layout();
  // Upper-left alignment: x from the left padding, rows down from the top padding.
  ExpectRectNear(items[0]->worldRect(), {110, 400 - 15 - 40, 100, 40});
  ExpectRectNear(items[1]->worldRect(), {110, 400 - 15 - 40 - 8 - 40, 100, 40});
  // Two full items and two gaps lie above the third: 400 - 15 - 120 - 16 = 249.
  ExpectRectNear(items[2]->worldRect(), {110, 400 - 15 - 3 * 40 - 2 * 8, 100, 40});
}

struct AlignCase {
  // Becomes part of the test's name through the suite's name generator, so it must be unique in
  // the table and hold only characters googletest accepts there.
  const char* name;
  Alignment alignment;
  Vector2 firstCorner;  // bottom-left of the first child on the screen
};

class HorizontalAlignment : public LayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(HorizontalAlignment, RowIsAlignedInsideThePadding) {
  auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The row is aligned as one block. For MiddleCenter, x = 110 + (380 - 220) / 2 = 190 and y = 110
  // + (280 - 50) / 2 = 225.
  group->childAlignment = GetParam().alignment;
  group->padding = {10, 10, 10, 10};
  group->spacing = 20;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  auto items = Children(2, {100, 50});
  Layout();
  const Vector2 c = GetParam().firstCorner;
  ExpectRectNear(items[0]->worldRect(), {c.x, c.y, 100, 50});
  // One width plus one spacing, 100 + 20, whatever the alignment: the gap doesn't stretch.
  ExpectRectNear(items[1]->worldRect(), {c.x + 120, c.y, 100, 50});
}

// The row is 220 wide and 50 high inside a 380 x 280 area that starts at (110, 110).
INSTANTIATE_TEST_SUITE_P(Cases, HorizontalAlignment,
                         ::testing::Values(AlignCase{"UpperLeft", Alignment::UpperLeft, {110, 340}},
                                           AlignCase{"MiddleCenter", Alignment::MiddleCenter, {190, 225}},
                                           AlignCase{"LowerRight", Alignment::LowerRight, {270, 110}},
                                           AlignCase{"UpperCenter", Alignment::UpperCenter, {190, 340}}),
                         [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ControlledChildrenShareTheSpaceByTheirSizes) {
  auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->childForceExpandWidth = false;
  // The elements give no preferred height, so the full 300 comes from this expansion together with
  // height control.
  group->childForceExpandHeight = true;
  group->spacing = 10;
  // Starting at 1 x 1 means any larger size in the results must come from the group.
  auto items = Children(3, {1, 1});
  // 80 preferred; 40 preferred + 1 share of the rest; 60 preferred + 3 shares.
  auto* a = items[0]->gameObject()->AddComponent<LayoutElement>();
  a->preferredWidth = 80;
  auto* b = items[1]->gameObject()->AddComponent<LayoutElement>();
  b->preferredWidth = 40;
  b->flexibleWidth = 1;
  auto* c = items[2]->gameObject()->AddComponent<LayoutElement>();
  c->preferredWidth = 60;
  c->flexibleWidth = 3;
  Layout();
  // Left over: 400 - 180 - 20 = 200, a quarter to b and three quarters to c; all as high as the panel.
  ExpectRectNear(items[0]->worldRect(), {100, 100, 80, 300});
  // b gets 40 + 200 / 4 = 90 and starts after a and one gap: 100 + 80 + 10 = 190.
  ExpectRectNear(items[1]->worldRect(), {190, 100, 90, 300});
  // c gets 60 + 150 = 210, so it ends at 500, exactly the panel's right edge.
  ExpectRectNear(items[2]->worldRect(), {290, 100, 210, 300});
}

TEST_F(LayoutTest, ForceExpandGivesUncontrolledChildrenEqualCells) {
  auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childAlignment = Alignment::MiddleCenter;
  group->childForceExpandWidth = true;
  group->childForceExpandHeight = false;
  auto items = Children(4, {50, 50});
  Layout();
  // Four cells of 100; each 50-wide child sits in the middle of its cell.
  for (int i = 0; i < 4; ++i) ExpectRectNear(items[i]->worldRect(), {100 + 100.0f * i + 25, 225, 50, 50});
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPlace) {
  auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  auto items = Children(4, {100, 50});
  items[0]->gameObject()->SetActive(false);
  items[1]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  // Set before the pass, so a group that placed this child after all would overwrite it and fail
  // the last check.
  items[1]->setAnchoredPosition({7, 7});
  Layout();
  // The third child takes the top place, 400 - 50 = 350; a place kept for either skipped child
  // would push it 50 lower.
  ExpectRectNear(items[2]->worldRect(), {100, 350, 100, 50});
  ExpectRectNear(items[3]->worldRect(), {100, 300, 100, 50});
  EXPECT_EQ(items[1]->anchoredPosition(), Vector2(7, 7)) << "an ignored child keeps its place";
}

struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  // Columns or rows, depending on the constraint; the Flexible case passes 0 and gets its column
  // count from the panel's width.
  int count;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  // Its length also decides how many children the test makes.
  std::vector<Vector2> cells;  // (column, row) of each child, row 0 at the top
};

class GridTable : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTable, ChildrenFillTheCellsInOrder) {
  const GridCase& c = GetParam();
  // Three columns need 3 * 100 + 2 * 10 = 320 and fit in 340; a fourth would need 430.
  panel->setSizeDelta({340, 300});
  auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraint = c.constraint;
  grid->constraintCount = c.count;
  grid->startCorner = c.corner;
  grid->startAxis = c.axis;
  // The children start at 10 x 10 but are expected at 100 x 50, because the grid gives them its
  // cell size.
  auto items = Children(static_cast<int>(c.cells.size()), {10, 10});
  Layout();
  for (size_t i = 0; i < items.size(); ++i) {
    const Vector2 cell = c.cells[i];
    // Steps are cell plus spacing, 110 across and 55 down. Cell (1, 1) therefore has its
    // bottom-left corner at (210, 295).
    ExpectRectNear(items[i]->worldRect(), {100 + cell.x * 110, 400 - 50 - cell.y * 55, 100, 50});
  }
}

using Grid = GridLayoutGroup;
// The corner decides where filling begins and the axis which way it runs first. From the upper
// right with two columns, the first child lands in column 1; with two rows filled vertically, five
// children spread over three columns.
INSTANTIATE_TEST_SUITE_P(Cases, GridTable,
                         ::testing::Values(
                             // 340 wide fits three 100-wide cells 10 apart.
                             GridCase{"FlexibleRows",
                                      Grid::Constraint::Flexible,
                                      0,
                                      Grid::Corner::UpperLeft,
                                      Grid::Axis::Horizontal,
                                      {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
                             GridCase{"TwoColumns",
                                      Grid::Constraint::FixedColumnCount,
                                      2,
                                      Grid::Corner::UpperLeft,
                                      Grid::Axis::Horizontal,
                                      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
                             GridCase{"FromTheUpperRight",
                                      Grid::Constraint::FixedColumnCount,
                                      2,
                                      Grid::Corner::UpperRight,
                                      Grid::Axis::Horizontal,
                                      {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
                             GridCase{"ColumnsFirst",
                                      Grid::Constraint::FixedRowCount,
                                      2,
                                      Grid::Corner::UpperLeft,
                                      Grid::Axis::Vertical,
                                      {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ContentSizeFitterGrowsAListWithItsRows) {
  // A list anchored to the panel's top, as a scroll view's content is.
  RectTransform* content = MakeRect("Content", panel, {0, 0}, {}, {0, 1}, {1, 1}, {0.5f, 1});
  auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {0, 0, 10, 10};
  group->spacing = 4;
  group->childControlWidth = true;
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  // It sits on the same object as the group: the group works out the height its rows need and the
  // fitter gives that height to the rectangle.
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(MakeRect("Row", content, {10, 30}));
  Layout();
  EXPECT_NEAR(content->rect().height, 10 + 5 * 30 + 4 * 4 + 10, 1e-3f);
  // 10 + 150 + 16 + 10 = 186. The pivot is at the top, so the list grows downwards and its upper
  // edge stays at 400.
  ExpectRectNear(content->worldRect(), {100, 400 - 186, 400, 186});
  // Rows take the list's width.
  ExpectRectNear(rows[4]->worldRect(), {100, 400 - 10 - 4 * 34 - 30, 400, 30});

  // A row switched off takes its gap with it: the height drops by 30 + 4, from 186 to 152.
  rows[0]->gameObject()->SetActive(false);
  Layout();
  EXPECT_NEAR(content->rect().height, 10 + 4 * 30 + 3 * 4 + 10, 1e-3f);
}

TEST_F(LayoutTest, NestedGroupsAskTheirChildrenForTheirSize) {
  auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->childControlHeight = true;
  column->childControlWidth = true;
  column->childForceExpandHeight = false;
  // Made with no size, so its height can come only from what its own group reports to the column.
  RectTransform* row = MakeRect("Row", panel, {0, 0});
  auto* rowGroup = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  rowGroup->childForceExpandWidth = false;
  rowGroup->childForceExpandHeight = false;
  rowGroup->padding = {0, 0, 5, 5};
  MakeRect("Icon", row, {60, 60});
  MakeRect("Label", row, {100, 20});
  RectTransform* footer = MakeRect("Footer", panel, {0, 0});
  // The footer has no children to measure; this element supplies the height the column reads.
  footer->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 25;
  Layout();
  // The row is as high as its tallest child plus its padding.
  ExpectRectNear(row->worldRect(), {100, 400 - 70, 400, 70});
  // It lies directly under the row: 400 - 70 - 25 = 305.
  ExpectRectNear(footer->worldRect(), {100, 400 - 95, 400, 25});
}

}  // namespace
}  // namespace engine::testing
