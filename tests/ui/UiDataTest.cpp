// Screens written as data: a template of a canvas with its elements is built with its rect layout,
// fields and references; and pointer samples from the input module reach the interface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiTestScene.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Lengths are in the scaler's 1600 x 1200 units, not in pixels. Enumerations are written as
// numbers, so the test ties alignment 4 to MiddleCenter and movementType 2 to Clamped; a new order
// in either would change what the data means. The scroll rect's content is a path from the root to
// an object further down the tree than the component that names it.
const char* kPauseMenu = R"({
  "name": "PauseMenu",
  "components": [
    { "type": "RectTransform" },
    { "type": "Canvas", "sortingOrder": 10 },
    { "type": "CanvasScaler", "referenceResolution": [1600, 1200], "matchWidthOrHeight": 0 },
    { "type": "GraphicRaycaster" }
  ],
  "children": [
    { "name": "Panel",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -200] },
        { "type": "UiImage", "color": "#00000080" },
        { "type": "CanvasGroup", "alpha": 0.5 }
      ],
      "children": [
        { "name": "Resume",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -100], "sizeDelta": [400, 100] },
            { "type": "UiImage", "color": "#FFFFFF" },
            { "type": "Button", "colors": { "pressedColor": "#808080", "fadeDuration": 0 } }
          ],
          "children": [
            { "name": "Label",
              "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Text", "text": "Resume", "fontSize": 40, "alignment": 4, "raycastTarget": false }
              ] }
          ] },
        { "name": "List",
          "components": [
            { "type": "RectTransform", "sizeDelta": [600, 400] },
            { "type": "ScrollRect", "content": "Panel/List/Content", "horizontal": false, "movementType": 2 }
          ],
          "children": [
            { "name": "Content",
              "components": [
                { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] },
                { "type": "VerticalLayoutGroup", "spacing": 5, "padding": { "top": 10 } }
              ] }
          ] }
      ] }
  ]
})";

// A badge whose elements give some of their rectangle's fields, one as {"x": ..} alone, and a card
// made from the badge that sets its root's rectangle again (the badge's rect transform read over).
const char* kBadge = R"({
  "name": "Badge",
  "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchoredPosition": [7, 9], "sizeDelta": [80, 40] } ],
  "children": [
    { "name": "Icon",
      "components": [
        { "type": "RectTransform", "anchoredPosition": {"x": 12}, "pivot": [0, 1], "anchorMax": [1, 0.5] }
      ] },
    { "name": "Plain", "components": [ { "type": "RectTransform" } ] }
  ]
})";
// Gives only y and the pivot. The badge's x of 7, its anchors and its size must come through
// unchanged.
const char* kCard = R"({
  "prefab": "Badge",
  "name": "Card",
  "components": [ { "type": "RectTransform", "anchoredPosition": {"y": -3}, "pivot": [1, 1] } ]
})";

class UiDataTest : public UiTestScene {
 public:
  // The component types are registered before any template is built, because the data names them
  // as text. The cache is cleared after the files are written, so that nothing read earlier is
  // used in their place.
  UiDataTest() {
    RegisterUiComponents();
    // The process id keeps test runs going on at the same time from writing into each other's
    // folder.
    dir = fs::temp_directory_path() / ("brawler-ui-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Prefabs::SetFolder(dir.string());
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it.
    std::ofstream(dir / "PauseMenu.json") << kPauseMenu;
    std::ofstream(dir / "Badge.json") << kBadge;
    std::ofstream(dir / "Card.json") << kCard;
    Prefabs::ClearCache();
  }
  // Folder and cache are shared by the whole program, so both are reset; a later test would
  // otherwise get these templates or look in a deleted folder.
  ~UiDataTest() override {
    Prefabs::SetFolder("");
    Prefabs::ClearCache();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(UiDataTest, ScreenTemplateIsBuiltWithItsLayoutFieldsAndReferences) {
  // Made before the template is built, to catch what the build logs.
  LogCapture log;
  GameObject* root = Prefabs::Instantiate("PauseMenu");
  ASSERT_NE(root, nullptr);
  // Without its first letter the word matches both Error and error.
  EXPECT_FALSE(log.Contains("rror")) << log.text();
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder(), 10);
  // No frame is run in this test, so the scale and the rectangles have to be worked out by hand
  // before they are read.
  canvas->UpdateLayout();
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5f);  // 800 x 600 against 1600 x 1200

  GameObject* resume = GameObject::Find("PauseMenu/Panel/Resume");
  ASSERT_NE(resume, nullptr);
  // The cast tells whether the object's transform really became a rect transform. At half scale
  // its top is 600 - 50 - 50 = 500, its height 50 and its width 200, centred on x 400.
  auto* rt = dynamic_cast<RectTransform*>(resume->transform());
  ASSERT_NE(rt, nullptr) << "the data swapped in a rect transform";
  // The panel is the screen less 100 units (50 pixels) on each side; the button hangs from its top.
  ExpectRectNear(rt->worldRect(), {300, 600 - 50 - 50 - 50, 200, 50});
  EXPECT_EQ(resume->GetComponent<Button>()->colors().pressedColor, Color::FromBytes(128, 128, 128));
  auto* label = GameObject::Find("PauseMenu/Panel/Resume/Label")->GetComponent<Text>();
  EXPECT_EQ(label->text(), "Resume");
  EXPECT_EQ(label->alignment(), Alignment::MiddleCenter);
  EXPECT_FALSE(label->raycastTarget());
  // The last pair of digits is the alpha: 80 in hex is 128 of 255.
  EXPECT_EQ(GameObject::Find("PauseMenu/Panel")->GetComponent<UiImage>()->color(), Color(0, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(GameObject::Find("PauseMenu/Panel")->GetComponent<CanvasGroup>()->alpha, 0.5f);

  auto* scroll = GameObject::Find("PauseMenu/Panel/List")->GetComponent<ScrollRect>();
  // Fatal, because the lines below go through this pointer.
  ASSERT_NE(scroll->content(), nullptr);
  EXPECT_EQ(scroll->content()->gameObject()->name(), "Content");
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_EQ(scroll->content()->GetComponent<VerticalLayoutGroup>()->padding.top, 10);
}

struct RectFields {
  const char* path;  // from the template's root ("" the root)
  Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
};

// An ASSERT here leaves only this function, so a missing child ends its own check and the caller
// goes on with the next one.
void ExpectRect(GameObject* root, const RectFields& want, int copy) {
  // An empty path means the root itself and is not looked up.
  Transform* t = *want.path ? root->transform()->Find(want.path) : root->transform();
  ASSERT_NE(t, nullptr) << want.path;
  auto* rt = dynamic_cast<RectTransform*>(t);
  ASSERT_NE(rt, nullptr) << want.path;
  SCOPED_TRACE(std::string(root->name()) + "/" + want.path + ", copy " + std::to_string(copy));
  EXPECT_EQ(rt->anchorMin(), want.anchorMin);
  EXPECT_EQ(rt->anchorMax(), want.anchorMax);
  EXPECT_EQ(rt->anchoredPosition(), want.anchoredPosition);
  EXPECT_EQ(rt->sizeDelta(), want.sizeDelta);
  EXPECT_EQ(rt->pivot(), want.pivot);
}

// Every copy of a template gets the rectangles its data gives, each field it leaves out at the rect
// transform's default (the later copies too, which take what the first one read), and a template
// made from another reads its root's rectangle over the other's.
TEST_F(UiDataTest, EveryCopyGetsTheRectanglesOfItsData) {
  // Besides shortening the tables, these are the values a rect transform has when its data is
  // silent: anchors and pivot at the middle, no offset, 100 x 100. Plain gives no field and must
  // show them all.
  const Vector2 half{0.5f, 0.5f}, zero{0, 0}, size{100, 100};
  // The root gives anchorMin alone, so its anchorMax stays at the middle. Icon gives x 12 alone,
  // so its y is 0.
  const RectFields badge[] = {
      {"", zero, half, {7, 9}, {80, 40}, half},
      {"Icon", half, {1, 0.5f}, {12, 0}, size, {0, 1}},
      {"Plain", half, half, zero, size, half},
  };
  // The root's (7, -3) joins the badge's x with the card's own y; the children come from the badge
  // as they are.
  const RectFields card[] = {
      {"", zero, half, {7, -3}, {80, 40}, {1, 1}},
      badge[1],
      badge[2],
  };
  LogCapture log;
  // Badges and cards are built in turn, so from the second pass on a badge still at (7, 9) shows
  // that reading the card left the badge's data alone.
  for (int copy = 0; copy < 3; ++copy) {
    GameObject* b = Prefabs::Instantiate("Badge");
    GameObject* c = Prefabs::Instantiate("Card");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    for (const RectFields& want : badge) ExpectRect(b, want, copy);
    for (const RectFields& want : card) ExpectRect(c, want, copy);
  }
  EXPECT_FALSE(log.Contains("rror")) << log.text();
}

// Pushed samples only wait in the module; they reach the event system in the next frame, so a
// frame has to pass before the button's state is looked at.
TEST_F(UiDataTest, PointerSamplesOfTheInputModuleClickAButton) {
  auto* input = engine.AddModule<InputModule>();
  MakeEventSystem();
  GameObject* root = Prefabs::Instantiate("PauseMenu");
  ASSERT_NE(root, nullptr);
  auto* button = GameObject::Find("PauseMenu/Panel/Resume")->GetComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Lays the canvas out, so that the button has its place on the screen before the first press.
  Frames(1);
  // The button covers (300, 450) to (500, 500) on the screen.
  input->PushPointer(0, InputModule::PointerAction::Down, {400, 470});
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  input->PushPointer(0, InputModule::PointerAction::Up, {400, 470});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // A different finger presses the same button. Its press and move are handled within one frame,
  // in the order in which they were pushed.
  input->PushPointer(3, InputModule::PointerAction::Down, {400, 470});
  input->PushPointer(3, InputModule::PointerAction::Move, {400, 300});
  Frames(1);
  input->PushPointer(3, InputModule::PointerAction::Up, {400, 300});
  Frames(2);
  EXPECT_EQ(clicks, 1) << "released away from the button";
}

}  // namespace
}  // namespace engine::testing
