#pragma once
// An engine with an off-screen render module of 320 x 240 pixels and a main camera at the
// origin showing 20 pixels per world unit: world (x, y) is pixel (160 + 20x, 120 - 20y).
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderModule.h"
#include "tests/render/PixelProbe.h"

namespace engine::testing {

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    RegisterRenderComponents();
    RenderSettings settings;
    settings.width = 320;
    settings.height = 240;
    module = engine.AddModule<RenderModule>(settings);
    auto* camObject = GameObject::Create("Main Camera");
    camObject->setTag("MainCamera");
    camera = camObject->AddComponent<Camera>();
    camera->setOrthographicSize(6);
    camera->setBackgroundColor(Color::black());
  }
  Renderer& R() { return *module->renderer(); }
  static int Px(float worldX) { return static_cast<int>(160 + 20 * worldX); }
  static int Py(float worldY) { return static_cast<int>(120 - 20 * worldY); }
  ::testing::AssertionResult WorldPixelIs(Vector2 world, Color c, int tolerance = 3) {
    return PixelIs(R(), Px(world.x), Py(world.y), c, tolerance);
  }

  Engine engine;
  RenderModule* module = nullptr;
  Camera* camera = nullptr;
};

}  // namespace engine::testing
