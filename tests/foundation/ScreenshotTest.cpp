// The screenshot taker: a picture of the play is copied off the drawn frame with the match's
// canvases hidden, read as an opaque screen-sized picture, and freed again.
#include <gtest/gtest.h>

#include "foundation/IGameplayCanvases.h"
#include "foundation/Screenshot.h"
#include "platform/render/RenderTexture.h"
#include "tests/render/RenderFixture.h"

namespace Brawler {
namespace {

/// Stands in for the match's referee: a head-up bar that is drawn while its canvases are shown.
class FakeCanvases : public engine::Component, public IGameplayCanvases {
 public:
  // Every call is counted, even one that repeats the value, so a test can tell a hide followed by
  // a show (2 changes) from canvases that were never touched.
  void SetCanvases(bool value) override {
    shown = value;
    ++changes;
  }
  bool shown = true;
  int changes = 0;
};

class ScreenshotTest : public engine::testing::RenderFixture {
 protected:
  // The camera's green and the bar's red share no channel, so a single pixel tells whether the bar
  // got into a picture.
  ScreenshotTest() {
    camera->setBackgroundColor(engine::Color(0, 1, 0));
    canvases = engine::GameObject::Create("Referee")->AddComponent<FakeCanvases>();
    module->AddDrawSource([this](engine::DrawList& list) {
      // The flag is read at each draw and not when the source is added, so hiding the canvases
      // takes effect with the next frame drawn.
      if (!canvases->shown) return;
      engine::DrawKey key;
      key.space = engine::DrawSpace::Screen;
      list.Add(key, [](engine::Renderer& r) { r.FillRect(engine::Rect(0, 0, 320, 30), engine::Color::red()); });
    });
    screenshot = engine::GameObject::Create("Global")->AddComponent<Screenshot>();
  }
  /// Runs frames until the picture is taken (the routine ends).
  void Take() {
    // The wait is bounded: 40 frames of 0.05 s make 2 s, after which a routine that has not ended
    // fails the assertion below instead of hanging the test.
    engine::Coroutine routine = screenshot->StartCoroutine(screenshot->_Screenshot());
    for (int i = 0; i < 40 && routine.IsRunning(); ++i) {
      engine.Frame(0.05f);
      if (screenshot->capture) {
        EXPECT_FALSE(canvases->shown) << "the canvases are hidden for the picture";
      }
    }
    ASSERT_FALSE(routine.IsRunning());
  }
  FakeCanvases* canvases = nullptr;
  Screenshot* screenshot = nullptr;
};

TEST_F(ScreenshotTest, ThePictureHasTheFrameSizeAndShowsThePlayWithoutTheCanvases) {
  Take();
  EXPECT_TRUE(screenshot->screenTaken);
  EXPECT_FALSE(screenshot->capture);
  EXPECT_TRUE(canvases->shown) << "shown again afterwards";
  auto picture = screenshot->GetScreenshot();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 320);
  EXPECT_EQ(picture->height(), 240);
  // The rows lie near both edges and in the middle of the 240. The bar is 30 high, so row 5 or row
  // 235 would fall into it whichever edge y counts from.
  for (int y : {5, 120, 235}) {
    engine::Rgba8 p = picture->PixelAt(160, y);
    EXPECT_TRUE(p.g == 255 && p.r == 0 && p.a == 255) << "row " << y << ": " << int(p.r) << "," << int(p.g);
  }
  EXPECT_EQ(screenshot->GetScreenshot(), picture) << "made once";
}

TEST_F(ScreenshotTest, AnEndedMatchKeepsItsCanvasesHidden) {
  // Set before the routine runs: the canvases are still hidden for the picture, but are not shown
  // again after it.
  screenshot->ended = true;
  Take();
  EXPECT_FALSE(canvases->shown);
  EXPECT_TRUE(screenshot->screenTaken);
}

TEST_F(ScreenshotTest, TheGameplayScreenIsTheLatestEffectPicture) {
  // Each kind of shot gets its own background colour, so the colour of a returned picture tells
  // which shot it came from.
  const std::pair<ScreenType, engine::Color> shots[] = {{ScreenType::gameover, engine::Color(1, 0, 0)},
                                                        {ScreenType::on25, engine::Color(0, 1, 0)},
                                                        {ScreenType::on30, engine::Color(0, 0, 1)}};
  canvases->shown = false;
  for (const auto& [type, colour] : shots) {
    camera->setBackgroundColor(colour);
    screenshot->activeType = type;
    Take();
  }
  EXPECT_TRUE(screenshot->screenTaken && screenshot->on25Taken && screenshot->on30Taken);
  struct Case {
    bool on25, on30;
    int red, green, blue;
  };
  // The expected order is on30 (blue), then on25 (green), then the game-over shot (red) when
  // neither flag is set.
  const Case cases[] = {{true, true, 0, 0, 255}, {true, false, 0, 255, 0}, {false, false, 255, 0, 0}};
  for (const Case& c : cases) {
    // Dropping the kept picture makes each case start without the one of the case before.
    screenshot->tempTex.reset();
    screenshot->on25Taken = c.on25;
    screenshot->on30Taken = c.on30;
    auto picture = screenshot->GetGameplayScreen();
    ASSERT_TRUE(picture);
    engine::Rgba8 p = picture->PixelAt(100, 100);
    EXPECT_TRUE(p.r == c.red && p.g == c.green && p.b == c.blue) << c.on25 << c.on30;
  }
}

TEST_F(ScreenshotTest, DestroyingForgetsThePicturesAndFreesTheImage) {
  Take();
  // A weak pointer watches the image without owning it, so it expires only once the component has
  // let go of its own reference.
  std::weak_ptr<engine::Image> picture = screenshot->GetScreenshot();
  ASSERT_FALSE(picture.expired());
  // Set by hand, so the check below shows the flags being cleared and not merely never set.
  screenshot->on25Taken = screenshot->on30Taken = true;
  screenshot->DestroyScreenshot();
  EXPECT_TRUE(picture.expired());
  EXPECT_FALSE(screenshot->screenTaken || screenshot->on25Taken || screenshot->on30Taken);
  EXPECT_EQ(screenshot->tempTex, nullptr);

  // The returned pointer is dropped at once; holding it would keep the image alive past the
  // disabling.
  screenshot->GetScreenshot();
  picture = screenshot->tempTex;
  screenshot->setEnabled(false);
  EXPECT_TRUE(picture.expired()) << "disabling frees it too";
}

// A bare engine is used in place of the render fixture, so no frame is ever drawn to copy from.
TEST(ScreenshotWithoutDrawingTest, NoPictureIsWaitedForWhenNothingDraws) {
  engine::Engine engine;
  auto* canvases = engine::GameObject::Create("Referee")->AddComponent<FakeCanvases>();
  auto* screenshot = engine::GameObject::Create("Global")->AddComponent<Screenshot>();
  screenshot->StartCoroutine(screenshot->_Screenshot());
  for (int i = 0; i < 10; ++i) engine.Frame(0.05f);
  EXPECT_FALSE(screenshot->capture);
  EXPECT_FALSE(screenshot->screenTaken);
  EXPECT_TRUE(canvases->shown);
  // Two changes are one hide and one show: the routine gives the canvases back even though it got
  // no picture.
  EXPECT_EQ(canvases->changes, 2);
  EXPECT_EQ(screenshot->GetScreenshot(), nullptr);
}

}  // namespace
}  // namespace Brawler
