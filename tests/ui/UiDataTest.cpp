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

class UiDataTest : public UiTestScene {
 public:
  UiDataTest() {
    RegisterUiComponents();
    dir = fs::temp_directory_path() / ("brawler-ui-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Prefabs::SetFolder(dir.string());
    std::ofstream(dir / "PauseMenu.json") << kPauseMenu;
    Prefabs::ClearCache();
  }
  ~UiDataTest() override {
    Prefabs::SetFolder("");
    Prefabs::ClearCache();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(UiDataTest, ScreenTemplateIsBuiltWithItsLayoutFieldsAndReferences) {
  LogCapture log;
  GameObject* root = Prefabs::Instantiate("PauseMenu");
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(log.Contains("rror")) << log.text();
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder(), 10);
  canvas->UpdateLayout();
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5f);  // 800 x 600 against 1600 x 1200

  GameObject* resume = GameObject::Find("PauseMenu/Panel/Resume");
  ASSERT_NE(resume, nullptr);
  auto* rt = dynamic_cast<RectTransform*>(resume->transform());
  ASSERT_NE(rt, nullptr) << "the data swapped in a rect transform";
  // The panel is the screen less 100 units (50 pixels) on each side; the button hangs from its top.
  ExpectRectNear(rt->worldRect(), {300, 600 - 50 - 50 - 50, 200, 50});
  EXPECT_EQ(resume->GetComponent<Button>()->colors().pressedColor, Color::FromBytes(128, 128, 128));
  auto* label = GameObject::Find("PauseMenu/Panel/Resume/Label")->GetComponent<Text>();
  EXPECT_EQ(label->text(), "Resume");
  EXPECT_EQ(label->alignment(), Alignment::MiddleCenter);
  EXPECT_FALSE(label->raycastTarget());
  EXPECT_EQ(GameObject::Find("PauseMenu/Panel")->GetComponent<UiImage>()->color(), Color(0, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(GameObject::Find("PauseMenu/Panel")->GetComponent<CanvasGroup>()->alpha, 0.5f);

  auto* scroll = GameObject::Find("PauseMenu/Panel/List")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll->content(), nullptr);
  EXPECT_EQ(scroll->content()->gameObject()->name(), "Content");
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_EQ(scroll->content()->GetComponent<VerticalLayoutGroup>()->padding.top, 10);
}

TEST_F(UiDataTest, PointerSamplesOfTheInputModuleClickAButton) {
  auto* input = engine.AddModule<InputModule>();
  MakeEventSystem();
  GameObject* root = Prefabs::Instantiate("PauseMenu");
  ASSERT_NE(root, nullptr);
  auto* button = GameObject::Find("PauseMenu/Panel/Resume")->GetComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  // The button covers (300, 450) to (500, 500) on the screen.
  input->PushPointer(0, InputModule::PointerAction::Down, {400, 470});
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  input->PushPointer(0, InputModule::PointerAction::Up, {400, 470});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  input->PushPointer(3, InputModule::PointerAction::Down, {400, 470});
  input->PushPointer(3, InputModule::PointerAction::Move, {400, 300});
  Frames(1);
  input->PushPointer(3, InputModule::PointerAction::Up, {400, 300});
  Frames(2);
  EXPECT_EQ(clicks, 1) << "released away from the button";
}

}  // namespace
}  // namespace engine::testing
