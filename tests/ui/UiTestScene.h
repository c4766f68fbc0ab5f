#pragma once
// A small interface scene for the toolkit's tests: an engine with the interface module, a screen of
// a known size, and helpers to make a canvas and elements on it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace engine::testing {

class UiTestScene : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  UiTestScene() {
    ui = engine.AddModule<UiModule>();
    ui->SetScreenSize({800.0f, 600.0f});
  }

  /// A root canvas that takes pointers (scale 1 unless a reference resolution is given).
  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    RectTransform* rt = RectTransform::Create(name);
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->setSortingOrder(sortingOrder);
    rt->gameObject()->AddComponent<GraphicRaycaster>();
    canvas->UpdateLayout();
    return canvas;
  }

  /// An element centred on its parent's anchor point unless told otherwise.
  static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size, Vector2 anchored = {},
                                 Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                                 Vector2 pivot = {0.5f, 0.5f}) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(anchored);
    return rt;
  }

  EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

  void Frames(int n, float dt = kFrame) { engine.RunFrames(n, dt); }

  Engine engine;
  UiModule* ui = nullptr;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.width, expected.width, tolerance) << "width";
  EXPECT_NEAR(actual.height, expected.height, tolerance) << "height";
}

}  // namespace engine::testing
