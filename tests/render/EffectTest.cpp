// Full-screen effects: the layer switches them on and off, the volume's weight sets how strong
// they are, and the interface is drawn over them.
#include <gtest/gtest.h>

#include "platform/render/EffectLayer.h"
#include "platform/render/EffectVolume.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::PixelIs;
using testing::RenderFixture;

// Draws a white screen through an effect layer on the camera and one volume on an object of its
// own, then reads pixels back. A test sets the volume's values, runs a frame and then probes,
// since a change shows in the picture only once a frame has been drawn. The base is white so that
// a filter, a vignette or an overlay shows as a drop in some channel.
class EffectTest : public RenderFixture {
 protected:
  EffectTest() {
    camera->setBackgroundColor(Color::white());
    layer = camera->gameObject()->AddComponent<EffectLayer>();
    volume = GameObject::Create("Volume")->AddComponent<EffectVolume>();
  }
  EffectLayer* layer = nullptr;
  EffectVolume* volume = nullptr;
};

TEST_F(EffectTest, ColourFilterFollowsTheWeightAndTheLayerSwitch) {
  volume->setColorFilter(Color(1, 0, 0, 1));
  struct Case {
    float weight;
    bool layerOn;
    Color expected;
  };
  // At half weight the red filter goes half way from white: green and blue are 1 + (0 - 1) * 0.5 =
  // 0.5. The last row keeps full weight, so white there comes from the layer's switch alone.
  const Case cases[] = {
      {1.0f, true, Color(1, 0, 0)},
      {0.5f, true, Color(1, 0.5f, 0.5f)},
      {0.0f, true, Color::white()},
      {1.0f, false, Color::white()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    volume->setWeight(c.weight);
    layer->setEnabled(c.layerOn);
    engine.Frame(0.02f);
    EXPECT_TRUE(PixelIs(R(), 160, 120, c.expected, 4));
  }
}

TEST_F(EffectTest, VignetteDarkensTheEdgesAndLeavesTheMiddle) {
  volume->setVignetteIntensity(1.0f);
  volume->setVignetteSmoothness(0.5f);
  engine.Frame(0.02f);
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color::white()));
  EXPECT_LT(R().ReadPixel(1, 1).r, 40);
  EXPECT_LT(R().ReadPixel(318, 238).r, 40);
  EXPECT_LT(R().ReadPixel(1, 120).r, 40);
  int midway = R().ReadPixel(60, 120).r;  // part way out: partly dark
  EXPECT_GT(midway, 40);
  EXPECT_LT(midway, 250);
}

TEST_F(EffectTest, OverlayIsBlendedByWeightAndTheInterfaceStaysOnTop) {
  volume->setOverlayColor(Color(0, 0, 1, 1));
  volume->setWeight(0.5f);
  int id = module->AddDrawSource([](DrawList& list) {
    DrawKey key;
    key.space = DrawSpace::Screen;
    list.Add(key, [](Renderer& r) { r.FillRect(Rect(0, 0, 20, 20), Color::green()); });
  });
  engine.Frame(0.02f);
  // White moved half way to blue loses half its red and green and keeps its blue.
  EXPECT_TRUE(PixelIs(R(), 160, 120, Color(0.5f, 0.5f, 1.0f), 4));
  EXPECT_TRUE(PixelIs(R(), 10, 10, Color::green()));
  module->RemoveDrawSource(id);
}

}  // namespace
}  // namespace engine
