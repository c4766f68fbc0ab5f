// The side panel's row pool: rows sorted by completion and filled one per frame, kept and reused
// between openings, switched off on closing (which also stops a second fill), an empty list, a list
// that became shorter, and a template without a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationTest.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "ui/UIPooler.h"

namespace Brawler {
namespace {

// Opens and closes a pool of rows over a list of items and checks which rows exist, which are
// active and what each shows. The fixture hands the pool a template name, a parent and a function
// that returns the list, so tests can change the list between openings or during a fill.
// SetAchievements sorts the list and fills the first row at once; later rows need a frame each.
// Rows reads the pool's output from the parent's children, and Shown narrows it to the active
// ones.
struct Item {
  std::string name;
  float percent = 0;
  float GetPercent() const { return percent; }
};

struct Row : engine::Component {
  Item* currentInfo = nullptr;
  engine::Ref<CoinsHandler> coinsHandler;
  engine::Ref<SoulsHandler> soulsHandler;
  int redrawn = 0;
  std::string shown;
  // The name is copied, so a test can still read what was shown after the item has moved or gone;
  // the count tells a refill from a row left alone.
  void UpdatePanel() {
    ++redrawn;
    shown = currentInfo ? currentInfo->name : "";
  }
};

using RowPool = UIPooler<Row, Item>;

class UIPoolerTest : public test::FoundationTest {
 protected:
  static constexpr float frame = 1.0f / 60;
  void SetUp() override {
    engine::Prefabs::RegisterBuilder("TestRow", [](engine::GameObject& root) { root.AddComponent<Row>(); });
    // This builder makes an object with no Row on it, for the test of a template that can't be
    // used.
    engine::Prefabs::RegisterBuilder("NoRow", [](engine::GameObject&) {});
    list = engine::GameObject::Create("List");
    pool = engine::GameObject::Create("Panel")->AddComponent<RowPool>();
    pool->panel.name = "TestRow";
    pool->parent = list->transform();
    // The function gives the address of the fixture's own vector, so the pool sorts that vector in
    // place and sees later changes to it.
    pool->items = [this] { return &items; };
    coins = engine::GameObject::Create("Coins")->AddComponent<CoinsHandler>();
    souls = engine::GameObject::Create("Souls")->AddComponent<SoulsHandler>();
    pool->SetCounters(coins, souls);
    items = {{"Wins", 0.5f}, {"Kills", 0.1f}, {"Done", 1.0f}, {"Jumps", 0.3f}};
  }
  void TearDown() override {
    // The builders are registered by name outside the fixture, so each test takes its own away
    // again.
    engine::Prefabs::UnregisterBuilder("TestRow");
    engine::Prefabs::UnregisterBuilder("NoRow");
  }
  // Switched-off rows are included, in child order, so a test can tell a kept row from a missing
  // one.
  std::vector<Row*> Rows() const {
    std::vector<Row*> rows;
    for (engine::Transform* child : list->transform()->children())
      if (Row* row = child->gameObject()->GetComponent<Row>()) rows.push_back(row);
    return rows;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (Row* row : Rows())
      if (row->gameObject()->activeSelf()) names.push_back(row->shown);
    return names;
  }

  engine::GameObject* list = nullptr;
  RowPool* pool = nullptr;
  CoinsHandler* coins = nullptr;
  SoulsHandler* souls = nullptr;
  std::vector<Item> items;
};

TEST_F(UIPoolerTest, RowsAreSortedByCompletionAndFilledOnePerFrameWithTheCounters) {
  pool->SetAchievements();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Kills"});  // the first row at once
  engine.Frame(frame);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Kills", "Jumps"}));
  engine.RunFrames(5, frame);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Kills", "Jumps", "Wins", "Done"}));
  // The shared list itself is sorted.
  EXPECT_EQ(items.front().name, "Kills");
  EXPECT_EQ(items.back().name, "Done");
  for (Row* row : Rows()) {
    EXPECT_EQ(row->coinsHandler.get(), coins);
    EXPECT_EQ(row->soulsHandler.get(), souls);
    // One redraw each shows that no row was filled twice while the fill went on.
    EXPECT_EQ(row->redrawn, 1);
  }
}

TEST_F(UIPoolerTest, ClosingSwitchesTheRowsOffAndTheNextOpeningReusesThem) {
  pool->SetAchievements();
  engine.RunFrames(5, frame);
  const std::vector<Row*> first = Rows();
  ASSERT_EQ(first.size(), 4u);
  pool->CloseAchievements();
  EXPECT_TRUE(Shown().empty());

  // The first opening sorted the list, so index 0 is "Kills"; at 0.9 it belongs between "Wins" at
  // 0.5 and "Done" at 1.0.
  items[0].percent = 0.9f;  // "Kills" is nearly done now
  pool->SetAchievements();
  engine.RunFrames(5, frame);
  // The same rows in the same order: the items move between rows, not the rows themselves.
  EXPECT_EQ(Rows(), first);  // no row made again
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Jumps", "Wins", "Kills", "Done"}));
  for (Row* row : first) EXPECT_EQ(row->redrawn, 2);
}

TEST_F(UIPoolerTest, OpeningTwiceRunsTwoFillsAndClosingStopsBoth) {
  pool->SetAchievements();
  pool->SetAchievements();
  engine.Frame(frame);
  pool->CloseAchievements();
  // How many rows two overlapping fills have made by now is not the point; the count is taken only
  // to show that it stops growing.
  const size_t made = Rows().size();
  engine.RunFrames(5, frame);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Rows().size(), made);  // nothing filled or made after closing
}

TEST_F(UIPoolerTest, AnEmptyListOrNoListShowsNoRow) {
  items.clear();
  pool->SetAchievements();
  engine.RunFrames(2, frame);
  EXPECT_TRUE(Rows().empty());
  // The optional has a value even for an empty list, so an opening with nothing to show still
  // counts as an opening.
  ASSERT_TRUE(pool->createdPanels.has_value());
  EXPECT_TRUE(pool->createdPanels->empty());

  // An empty function stands for having no list, and the pool must not call it.
  pool->items = nullptr;
  pool->SetAchievements();
  engine.RunFrames(2, frame);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(UIPoolerTest, RowsPastAShorterListAreSwitchedOffAndKeptForLater) {
  pool->SetAchievements();
  engine.RunFrames(5, frame);
  items.resize(2);          // "Kills", "Jumps"
  pool->SetAchievements();  // opened again without closing
  engine.RunFrames(5, frame);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Kills", "Jumps"}));
  const std::vector<Row*> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  // The items behind rows 2 and 3 were cut from the vector, so a pointer left in those rows would
  // dangle.
  EXPECT_EQ(rows[2]->currentInfo, nullptr);
  EXPECT_EQ(rows[3]->currentInfo, nullptr);

  // The list shrinks while the rows fill: no row points past its end.
  items = {{"A", 0.1f}, {"B", 0.2f}, {"C", 0.3f}};
  pool->SetAchievements();
  // The first row is filled by now and the other two are still waiting, so the fill must look at
  // the list's size again on each frame.
  items.resize(1);
  engine.RunFrames(5, frame);
  for (Row* row : Rows()) {
    if (row->gameObject()->activeSelf()) {
      EXPECT_EQ(row->currentInfo, &items[0]);
    }
  }
}

TEST_F(UIPoolerTest, ATemplateWithoutARowMakesNothing) {
  pool->panel.name = "NoRow";
  pool->SetAchievements();
  engine.RunFrames(3, frame);
  EXPECT_TRUE(Rows().empty());
  // The object built from the template must go too, not just be left out of the rows.
  EXPECT_TRUE(list->transform()->children().empty());
}

}  // namespace
}  // namespace Brawler
