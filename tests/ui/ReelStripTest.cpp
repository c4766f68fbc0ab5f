// The reel strip: how many cells a view holds, where each stands, what it shows, looping and an
// empty list.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/ReelStrip.h"

namespace engine::testing {
namespace {

// Both fields start at -1, which the strips below never pass for visible cells: places run from 0
// to 1 and the data is not negative. A cell that was shown but never updated would stand out.
class NumberCell : public ReelStripCell<int> {
 public:
  float place = -1;
  int shown = -1;
  void UpdateContent(const int& data) override { shown = data; }
  void UpdatePosition(float position) override { place = position; }
};

class NumberStrip : public ReelStrip<int> {};

class ReelStripTest : public UiTestScene {
 protected:
  // The strip finds its cell by the name in cellBase, so the builder has to be registered under
  // that name before the first update. The destructor takes it out again.
  ReelStripTest() {
    Prefabs::RegisterBuilder("NumberCell", [](GameObject& root) { root.AddComponent<NumberCell>(); });
    strip = GameObject::Create("Strip")->AddComponent<NumberStrip>();
    strip->cellBase.name = "NumberCell";
  }
  ~ReelStripTest() override { Prefabs::UnregisterBuilder("NumberCell"); }
  struct Shown {
    int data;
    float place;
  };
  // Skips the cells that are made but switched off. The result is in pool order, not item order,
  // which is why the tests sort the data before comparing.
  std::vector<Shown> Visible() const {
    std::vector<Shown> out;
    for (const auto& c : strip->cells)
      if (auto* cell = dynamic_cast<NumberCell*>(c.get()); cell && cell->gameObject()->activeSelf())
        out.push_back({cell->shown, cell->place});
    return out;
  }
  NumberStrip* strip = nullptr;
};

TEST_F(ReelStripTest, TheIntervalDecidesHowManyCellsAreMadeAndWhereEachStands) {
  struct Case {
    int items;
    float position;
    size_t cells;  // made
    std::vector<int> shown;
  };
  // The hero carousel's interval: 1 / n + 1/3.
  const std::vector<Case> cases = {
      {1, 0, 1, {0}},      // 1 + 1/3: one slot, the item in the centre
      {31, 0, 3, {0, 1}},  // about 0.365: the slots at 0.135, 0.5, 0.865; nothing left of item 0
      {31, 5, 3, {4, 5, 6}},
      {31, 5.5f, 3, {5, 6}},  // the slots at 0.318 and 0.682 (1.047 is out)
  };
  for (const Case& c : cases) {
    // Empties the pool, so the number of cells counted below belongs to this case alone.
    strip->cells.clear();
    strip->cellInterval = 1.0f / static_cast<float>(c.items) + 0.33333334f;
    strip->cellData.assign(static_cast<size_t>(c.items), 0);
    // Each item holds its own index, so the expected place can be worked out from the data shown.
    for (int i = 0; i < c.items; ++i) strip->cellData[static_cast<size_t>(i)] = i;
    strip->UpdatePosition(c.position);
    std::vector<int> shown;
    for (const Shown& s : Visible()) {
      shown.push_back(s.data);
      // The current position is in the centre at 0.5, and each item further on is one interval
      // away: item 4 at position 5 stands at 0.5 - 0.366 = 0.134.
      EXPECT_NEAR(s.place, 0.5f + (static_cast<float>(s.data) - c.position) * strip->cellInterval, 1e-5f);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_LE(strip->cells.size(), c.cells) << c.items << " items at " << c.position;
    EXPECT_EQ(shown, c.shown) << c.items << " items at " << c.position;
  }
}

TEST_F(ReelStripTest, ALoopingStripWrapsItsItemsAndAnEmptyListHidesEveryCell) {
  strip->cellInterval = 0.25f;
  strip->cellData = {10, 11, 12};
  strip->loop = true;
  strip->UpdatePosition(0);  // slots at 0, 0.25, 0.5, 0.75, 1: items -2..2
  std::vector<int> shown;
  for (const Shown& s : Visible()) shown.push_back(s.data);
  std::sort(shown.begin(), shown.end());
  // Items -2 and -1 wrap to 11 and 12, so those two appear twice, at both ends of the view.
  EXPECT_EQ(shown, (std::vector<int>{10, 11, 11, 12, 12}));
  const size_t made = strip->cells.size();
  strip->cellData.clear();
  // Looping over no items leaves nothing to wrap around, so the empty list is tried with the loop
  // on and then off.
  strip->UpdateContents();
  EXPECT_TRUE(Visible().empty());
  strip->loop = false;
  strip->UpdateContents();
  EXPECT_TRUE(Visible().empty());
  EXPECT_EQ(strip->cells.size(), made);  // the pool never shrinks
}

TEST_F(ReelStripTest, AChangedIntervalLaysTheCellsOutAgainAfterTheFrame) {
  strip->cellData = {0, 1, 2, 3, 4, 5, 6, 7};
  strip->cellInterval = 0.5f;
  strip->UpdatePosition(3);
  // Items 2, 3 and 4; a cell exactly on either edge still counts as visible.
  EXPECT_EQ(Visible().size(), 3u);  // 0, 0.5, 1
  strip->cellInterval = 0.2f;
  // Only the field was changed and nothing was called on the strip, so the frame itself must
  // notice it and add the two missing cells.
  Frames(1);
  EXPECT_EQ(Visible().size(), 5u);  // 0.1, 0.3, ... 0.9
}

}  // namespace
}  // namespace engine::testing
