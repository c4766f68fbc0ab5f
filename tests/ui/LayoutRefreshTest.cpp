// The frame's layout sees every change, including those made without the rect transform's setters: a
// new parent, fields read from data, a rect transform swapped in under existing children, public
// layout fields written directly, elements switched off and on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiImage.h"

namespace engine::testing {
namespace {

// A 20 x 20 square hanging in the top-right corner of its parent.
RectTransform* Corner(Transform* parent) {
  return UiTestScene::MakeRect("Corner", parent, {20, 20}, {0, 0}, {1, 1}, {1, 1}, {1, 1});
}

TEST_F(UiTestScene, ChildrenOfAMovedElementFollowItsNewParent) {
  Canvas* canvas = MakeCanvas();
  RectTransform* small = MakeRect("Small", canvas->transform(), {200, 100});
  RectTransform* big = MakeRect("Big", canvas->transform(), {400, 300});
  RectTransform* filler = MakeRect("Filler", small, {0, 0}, {}, {0, 0}, {1, 1});
  RectTransform* corner = Corner(filler);
  Frames(1);
  ExpectRectNear(corner->worldRect(), {480, 330, 20, 20});
  for (bool worldPositionStays : {false, true}) {
    filler->SetParent(worldPositionStays ? small : big, worldPositionStays);
    Frames(1);
    // The filler covers its new parent (with the kept position when asked to stay where it was).
    const Rect parent = (worldPositionStays ? small : big)->worldRect();
    const Rect filled = filler->worldRect();
    EXPECT_NEAR(filled.width, parent.width, 0.01f);
    EXPECT_NEAR(filled.height, parent.height, 0.01f);
    ExpectRectNear(corner->worldRect(), {filled.xMax() - 20, filled.yMax() - 20, 20, 20});
  }
}

TEST_F(UiTestScene, ARowGivenToACanvasAfterItsFirstLayoutIsLaidOutByIt) {
  // The canvas keeps its list of fitters and groups between frames; a row that comes under it by a
  // new parent alone (nothing made, switched or destroyed) must still be in it.
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 200});
  RectTransform* row = MakeRect("Row", nullptr, {400, 100});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 20;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  RectTransform* first = MakeRect("First", row, {100, 50});
  RectTransform* second = MakeRect("Second", row, {100, 50});
  Frames(1);
  row->SetParent(panel, false);
  Frames(1);
  EXPECT_NEAR(second->worldRect().x - first->worldRect().x, 120, 0.01f);
  group->spacing = 40;  // and a change of the kept group's own fields shows at the next frame
  Frames(1);
  EXPECT_NEAR(second->worldRect().x - first->worldRect().x, 140, 0.01f);
}

TEST_F(UiTestScene, ARowUnderAPanelSwitchedOnOrGivenItsGroupLaterIsLaidOut) {
  // The canvas lists its fitters and groups again only when one of them, or an object above one,
  // comes, goes or is switched: a panel switched on, or a group added, after the first layout.
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 200});
  RectTransform* row = MakeRect("Row", panel, {400, 100});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 20;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  RectTransform* first = MakeRect("First", row, {100, 50});
  RectTransform* second = MakeRect("Second", row, {100, 50});
  panel->gameObject()->SetActive(false);
  Frames(1);
  panel->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_NEAR(second->worldRect().x - first->worldRect().x, 120, 0.01f);

  RectTransform* other = MakeRect("Other", canvas->transform(), {400, 100});
  RectTransform* left = MakeRect("Left", other, {100, 50});
  RectTransform* right = MakeRect("Right", other, {100, 50});
  Frames(1);
  auto* late = other->gameObject()->AddComponent<HorizontalLayoutGroup>();
  late->spacing = 10;
  late->childForceExpandWidth = false;
  late->childForceExpandHeight = false;
  Frames(1);
  EXPECT_NEAR(right->worldRect().x - left->worldRect().x, 110, 0.01f);
}

TEST_F(UiTestScene, FieldsReadFromDataAreLaidOutNextFrame) {
  RegisterUiComponents();
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 200});
  RectTransform* corner = Corner(panel);
  Frames(1);
  ExpectRectNear(corner->worldRect(), {580, 380, 20, 20});
  const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find("RectTransform");
  ASSERT_NE(info, nullptr);
  LoadContext ctx("test");
  info->read(*panel, nlohmann::ordered_json::parse(R"({"sizeDelta": [600, 300], "anchoredPosition": [-50, 0]})"), ctx,
             "Panel");
  Frames(1);
  ExpectRectNear(panel->worldRect(), {50, 150, 600, 300});
  ExpectRectNear(corner->worldRect(), {630, 430, 20, 20});
}

TEST_F(UiTestScene, RectTransformSwappedInPlacesTheChildrenAlreadyThere) {
  Canvas* canvas = MakeCanvas();
  GameObject* holder = GameObject::Create("Holder", canvas->transform());
  RectTransform* corner = Corner(holder->transform());
  Frames(1);
  // Under a plain transform the corner has no parent rectangle to hang from.
  ExpectRectNear(corner->worldRect(), {380, 280, 20, 20});
  auto* rt = holder->ReplaceTransform<RectTransform>();  // 100 x 100 on the canvas's centre
  Frames(1);
  ExpectRectNear(rt->worldRect(), {350, 250, 100, 100});
  ExpectRectNear(corner->worldRect(), {430, 330, 20, 20});
}

TEST_F(UiTestScene, SwitchedOffElementsFollowTheScreenAndAreInPlaceWhenSwitchedOn) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {}, {0, 0}, {1, 1});
  RectTransform* corner = Corner(panel);
  Frames(1);
  panel->gameObject()->SetActive(false);
  ui->SetScreenSize({1024, 768});
  Frames(1);
  ExpectRectNear(corner->worldRect(), {1004, 748, 20, 20});
  panel->gameObject()->SetActive(true);
  ui->SetScreenSize({640, 480});
  Frames(1);
  ExpectRectNear(corner->worldRect(), {620, 460, 20, 20});
}

// A row of three 100-wide items in a 400 x 100 panel at (100, 100), then one change written directly.
using Items = std::vector<RectTransform*>;

LayoutElement* ElementOf(RectTransform* item) { return item->gameObject()->GetComponent<LayoutElement>(); }

struct RowChange {
  const char* name;
  std::function<void(HorizontalLayoutGroup&, Items&)> change;
  float thirdLeft;  // the third item's left edge on the screen afterwards
};

class RowChangeTable : public UiTestScene, public ::testing::WithParamInterface<RowChange> {};

// Right after the first layout, and once the canvas has settled (its passes change nothing, so it
// stops running them until something they read changes).
TEST_P(RowChangeTable, IsLaidOutNextFrame) {
  for (int settleFrames : {1, 4}) {
    SCOPED_TRACE(settleFrames);
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 100}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childControlWidth = true;
    Items items;
    for (int i = 0; i < 3; ++i) {
      items.push_back(MakeRect("Item" + std::to_string(i), panel, {100, 100}));
      items.back()->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
    }
    Frames(settleFrames);
    ASSERT_NEAR(items[2]->worldRect().x, 300, 0.01f);
    GetParam().change(*group, items);
    Frames(1);
    EXPECT_NEAR(items[2]->worldRect().x, GetParam().thirdLeft, 0.01f);
    Object::DestroyImmediate(canvas->gameObject());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowChangeTable,
    ::testing::Values(
        RowChange{"Spacing", [](HorizontalLayoutGroup& g, Items&) { g.spacing = 10; }, 320},
        RowChange{"Padding", [](HorizontalLayoutGroup& g, Items&) { g.padding.left = 30; }, 330},
        RowChange{"PreferredWidth",
                  [](HorizontalLayoutGroup&, Items& items) { ElementOf(items[0])->preferredWidth = 50; }, 250},
        RowChange{"IgnoreLayout",
                  [](HorizontalLayoutGroup&, Items& items) { ElementOf(items[1])->ignoreLayout = true; }, 200},
        RowChange{"ItemSwitchedOff",
                  [](HorizontalLayoutGroup&, Items& items) { items[0]->gameObject()->SetActive(false); }, 200},
        RowChange{"ElementSwitchedOff",
                  [](HorizontalLayoutGroup&, Items& items) { ElementOf(items[0])->setEnabled(false); },
                  // Without its element the first item asks for nothing: the group gives it no width.
                  200},
        RowChange{"PlacedFromOutside",
                  [](HorizontalLayoutGroup&, Items& items) {
                    items[2]->setAnchoredPosition({500, 40});
                  },
                  300},
        RowChange{"MovedFromOutside",
                  [](HorizontalLayoutGroup&, Items& items) {
                    items[2]->setPosition({20, 20});
                  },
                  300},
        RowChange{"Reordered", [](HorizontalLayoutGroup&, Items& items) { items[2]->SetSiblingIndex(0); }, 100},
        RowChange{"ResizedFromOutside",
                  [](HorizontalLayoutGroup&, Items& items) {
                    items[0]->setSizeDelta({10, 10});
                  },
                  300},
        RowChange{"GroupSwitchedOffKeepsThePlaces",
                  [](HorizontalLayoutGroup& g, Items&) {
                    g.spacing = 10;
                    g.setEnabled(false);
                  },
                  300}),
    [](const ::testing::TestParamInfo<RowChange>& info) { return std::string(info.param.name); });

// A row that counts its passes.
class CountingRow : public HorizontalLayoutGroup {
 public:
  int passes = 0;
  void SetLayout(int axis) override {
    ++passes;
    HorizontalLayoutGroup::SetLayout(axis);
  }
};

std::shared_ptr<Sprite> Picture(int width) {
  const std::vector<uint8_t> pixels(static_cast<size_t>(width) * 10 * 4, 255);
  return Sprite::FromImage(Image::FromRgba(width, 10, pixels));
}

TEST_F(UiTestScene, ASettledCanvasLaysOutAgainOnlyWhenSomethingItReadsChanged) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 100}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
  auto* row = panel->gameObject()->AddComponent<CountingRow>();
  row->childForceExpandWidth = false;
  row->childControlWidth = true;
  RectTransform* first = MakeRect("First", panel, {100, 100});
  auto* picture = first->gameObject()->AddComponent<UiImage>();
  picture->setSprite(Picture(40));
  RectTransform* second = MakeRect("Second", panel, {100, 100});
  second->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
  Frames(3);
  ASSERT_NEAR(second->worldRect().x, 140, 0.01f);
  const int settled = row->passes;
  // What no pass reads: the world outside the canvas, a picture's fill and colour, the row's own
  // place set by its parent's rules (none here) as it stands.
  GameObject* outside = GameObject::Create("Outside");
  outside->SetActive(false);
  outside->SetActive(true);
  Object::DestroyImmediate(outside);
  picture->setFillAmount(0.5f);
  picture->setColor(Color::red());
  second->setAnchoredPosition(second->anchoredPosition());
  Frames(5);
  EXPECT_EQ(row->passes, settled);
  EXPECT_NEAR(second->worldRect().x, 140, 0.01f);

  struct Change {
    const char* name;
    std::function<void()> make;
    float secondLeft;
  };
  const Change changes[] = {
      {"a wider picture", [&] { picture->setSprite(Picture(70)); }, 170},
      {"the picture switched off", [&] { picture->setEnabled(false); }, 100},
      {"the picture switched on", [&] { picture->setEnabled(true); }, 170},
      {"the first item switched off", [&] { first->gameObject()->SetActive(false); }, 100},
      {"the first item switched on", [&] { first->gameObject()->SetActive(true); }, 170},
      {"the second item moved",
       [&] {
         second->setPosition({0, 0});
       },
       170},
      {"the row's padding written", [&] { row->padding.left = 10; }, 180},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const int before = row->passes;
    change.make();
    Frames(1);
    EXPECT_GT(row->passes, before);
    EXPECT_NEAR(second->worldRect().x, change.secondLeft, 0.01f);
    Frames(3);
    const int again = row->passes;
    Frames(3);
    EXPECT_EQ(row->passes, again) << "settles again";
  }
}

// Inside the row's third item a filler stretches over it with a corner square in its top-right:
// whatever the change, after the next frame the square sits in the item's top-right corner. A layout
// pass that places an item where it was, at its old size, leaves what lies inside it as it is.
struct InsideChange {
  const char* name;
  std::function<void(RectTransform& panel, Items& items, RectTransform& filler)> change;
};

class InsideChangeTable : public UiTestScene, public ::testing::WithParamInterface<InsideChange> {};

TEST_P(InsideChangeTable, TheCornerFollowsItsItem) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 100}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
  auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->childForceExpandHeight = true;
  Items items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(MakeRect("Item" + std::to_string(i), panel, {100, 100}));
    items.back()->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
  }
  RectTransform* filler = MakeRect("Filler", items[2], {0, 0}, {}, {0, 0}, {1, 1});
  RectTransform* corner = Corner(filler);
  auto expectInCorner = [&] {
    const Rect item = items[2]->worldRect();
    ExpectRectNear(corner->worldRect(), {item.xMax() - 20, item.yMax() - 20, 20, 20});
  };
  Frames(2);
  expectInCorner();
  GetParam().change(*panel, items, *filler);
  Frames(1);
  expectInCorner();
  Frames(1);  // and the pass after, with nothing changed
  expectInCorner();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsideChangeTable,
    ::testing::Values(InsideChange{"AnItemBeforeItNarrows",
                                   [](RectTransform&, Items& items, RectTransform&) {
                                     ElementOf(items[0])->preferredWidth = 50;
                                   }},
                      InsideChange{"TheItemWidens", [](RectTransform&, Items& items,
                                                       RectTransform&) { ElementOf(items[2])->preferredWidth = 150; }},
                      InsideChange{"ThePanelGrowsTaller",
                                   [](RectTransform& panel, Items&, RectTransform&) {
                                     panel.setSizeDelta({400, 160});
                                   }},
                      InsideChange{"TheFillerComesFromAnotherItem",
                                   [](RectTransform&, Items& items, RectTransform& filler) {
                                     filler.SetParent(items[1], true);
                                     filler.SetParent(items[2], true);
                                   }},
                      InsideChange{"AnItemBeforeItIsSwitchedOffAndTheFillerToo",
                                   [](RectTransform&, Items& items, RectTransform& filler) {
                                     items[0]->gameObject()->SetActive(false);
                                     filler.gameObject()->SetActive(false);
                                     filler.gameObject()->SetActive(true);
                                   }},
                      InsideChange{"ASecondFillerIsMadeUnderTheItem",
                                   [](RectTransform&, Items& items, RectTransform& filler) {
                                     GameObject* made = GameObject::Create("Made", items[2]);
                                     made->ReplaceTransform<RectTransform>();
                                     filler.SetAsLastSibling();
                                   }}),
    [](const ::testing::TestParamInfo<InsideChange>& info) { return std::string(info.param.name); });

// A canvas with no layout groups, settled for some frames, with a scaler halving a 1600 x 1200 layout
// on the 800 x 600 screen: after one change the next frame fits it to the screen again and its
// corner square sits in the screen's top-right corner at the new scale. Other canvases stay
// settled beside it, before and after it in the list.
struct FitChange {
  const char* name;
  std::function<void(UiTestScene& scene, Canvas& canvas, CanvasScaler& scaler)> change;
  float scale;  // the canvas's factor afterwards
};

class FitChangeTable : public UiTestScene, public ::testing::WithParamInterface<FitChange> {};

TEST_P(FitChangeTable, TheCanvasFitsTheScreenNextFrame) {
  Canvas* before = MakeCanvas("Before");
  RectTransform* beforeCorner = Corner(before->transform());
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1600, 1200};
  RectTransform* corner = Corner(canvas->transform());
  Canvas* after = MakeCanvas("After");
  RectTransform* afterCorner = Corner(after->transform());
  Frames(5);
  ASSERT_NEAR(corner->worldRect().x, 790, 0.01f);
  GetParam().change(*this, *canvas, *scaler);
  Frames(1);
  const Vector2 screen = ui->screenSize();
  const float s = GetParam().scale;
  EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
  ExpectRectNear(canvas->rectTransform()->worldRect(), {0, 0, screen.x, screen.y});
  ExpectRectNear(corner->worldRect(), {screen.x - 20 * s, screen.y - 20 * s, 20 * s, 20 * s});
  for (RectTransform* other : {beforeCorner, afterCorner})
    ExpectRectNear(other->worldRect(), {screen.x - 20, screen.y - 20, 20, 20});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitChangeTable,
    ::testing::Values(FitChange{"ReferenceWritten",
                                [](UiTestScene&, Canvas&, CanvasScaler& scaler) {
                                  scaler.referenceResolution = {400, 300};
                                },
                                2.0f},
                      FitChange{"MatchModeWritten",
                                [](UiTestScene&, Canvas&, CanvasScaler& scaler) {
                                  scaler.referenceResolution = {1600, 600};
                                  scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
                                },
                                0.5f},
                      FitChange{"ConstantFactorWritten",
                                [](UiTestScene&, Canvas&, CanvasScaler& scaler) {
                                  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
                                  scaler.scaleFactor = 1.25f;
                                },
                                1.25f},
                      FitChange{"ScalerSwitchedOff",
                                [](UiTestScene&, Canvas&, CanvasScaler& scaler) { scaler.setEnabled(false); }, 1.0f},
                      FitChange{"OwnFactorWithTheScalerOff",
                                [](UiTestScene& scene, Canvas& canvas, CanvasScaler& scaler) {
                                  scaler.setEnabled(false);
                                  scene.Frames(3);
                                  canvas.setScaleFactor(1.5f);
                                },
                                1.5f},
                      FitChange{"ScreenResized",
                                [](UiTestScene& scene, Canvas&, CanvasScaler&) {
                                  scene.ui->SetScreenSize({1600, 1200});
                                },
                                1.0f},
                      FitChange{"MovedFromOutside",
                                [](UiTestScene&, Canvas& canvas, CanvasScaler&) {
                                  canvas.transform()->setPosition({10, 10});
                                },
                                0.5f},
                      FitChange{"ScaledAndTurnedFromOutside",
                                [](UiTestScene&, Canvas& canvas, CanvasScaler&) {
                                  canvas.transform()->setLocalScale({1, 1});
                                  canvas.transform()->setLocalRotation(30);
                                },
                                0.5f},
                      FitChange{"ResizedFromOutside",
                                [](UiTestScene&, Canvas& canvas, CanvasScaler&) {
                                  canvas.rectTransform()->setSizeDelta({100, 100});
                                },
                                0.5f},
                      FitChange{"HungUnderAnObjectAndBack",
                                [](UiTestScene& scene, Canvas& canvas, CanvasScaler&) {
                                  GameObject* holder = GameObject::Create("Holder");
                                  holder->transform()->setPosition({50, 50});
                                  canvas.transform()->SetParent(holder->transform(), false);
                                  scene.Frames(3);
                                  holder->transform()->setLocalScale({2, 2});
                                  scene.Frames(1);
                                  canvas.transform()->SetParent(nullptr, true);
                                },
                                0.5f}),
    [](const ::testing::TestParamInfo<FitChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
