// Render textures: the render module copies the next drawn frame into one at its end; it keeps
// the part both sizes hold and turns into an opaque picture of any size.
#include <gtest/gtest.h>

#include "platform/render/RenderTexture.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

// Each test starts with a blue background and one red square, so a pixel's colour tells where it
// came from: background, square, or, when black, no frame at all.
class RenderTextureTest : public RenderFixture {
 protected:
  RenderTextureTest() {
    camera->setBackgroundColor(Color(0, 0, 1));
    // A red square in screen pixels 40..80 x 20..60.
    module->AddDrawSource([](DrawList& list) {
      DrawKey key;
      key.space = DrawSpace::Screen;
      // The rectangle ends before column 80 and row 60, so (79, 59) is the last red pixel.
      list.Add(key, [](Renderer& r) { r.FillRect(Rect(40, 20, 40, 40), Color::red()); });
    });
  }
};

bool Is(Rgba8 p, int r, int g, int b) { return p.r == r && p.g == g && p.b == b && p.a == 255; }

TEST_F(RenderTextureTest, TheNextDrawnFrameIsCopiedWhereBothSizesOverlap) {
  struct Case {
    int width, height;
    bool squareInside, blackBeyondFrame;
  };
  // The 60 x 30 texture cuts the square but still holds (50, 25); the 400 x 300 one reaches past
  // the frame, so column 330 and row 250 stay black.
  const Case cases[] = {{320, 240, true, false}, {60, 30, false, false}, {400, 300, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    auto texture = std::make_shared<RenderTexture>(c.width, c.height);
    ASSERT_TRUE(module->CaptureFrame(texture));
    // Asking copies nothing yet; the count rises once a frame has been drawn.
    EXPECT_EQ(texture->captures(), 0);
    engine.Frame(0.02f);
    EXPECT_EQ(texture->captures(), 1);
    EXPECT_EQ(texture->width(), c.width);
    EXPECT_EQ(texture->height(), c.height);
    EXPECT_TRUE(Is(texture->PixelAt(10, 10), 0, 0, 255));
    EXPECT_TRUE(Is(texture->PixelAt(50, 25), 255, 0, 0));
    if (c.squareInside) {
      EXPECT_TRUE(Is(texture->PixelAt(79, 59), 255, 0, 0));
    }
    if (c.blackBeyondFrame) {
      EXPECT_TRUE(Is(texture->PixelAt(330, 10), 0, 0, 0));
      EXPECT_TRUE(Is(texture->PixelAt(10, 250), 0, 0, 0));
    }
    engine.Frame(0.02f);
    EXPECT_EQ(texture->captures(), 1) << "one request copies one frame";
  }
}

TEST_F(RenderTextureTest, AFreedTextureIsSkippedAndTheOpaquePictureHasTheSizeAsked) {
  auto gone = std::make_shared<RenderTexture>(320, 240);
  ASSERT_TRUE(module->CaptureFrame(gone));
  // Drops the test's only reference while the request is still pending.
  gone.reset();
  engine.Frame(0.02f);  // nothing to copy into: no crash

  auto texture = std::make_shared<RenderTexture>(320, 240);
  module->CaptureFrame(texture);
  engine.Frame(0.02f);
  auto picture = texture->ToOpaqueImage(330, 200);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 330);
  EXPECT_EQ(picture->height(), 200);
  // Column 325 is past the texture's 320 columns but inside the picture's 330, so it must be
  // filled with opaque black.
  Rgba8 square = picture->PixelAt(50, 25), beyond = picture->PixelAt(325, 100);
  EXPECT_TRUE(Is(square, 255, 0, 0));
  EXPECT_TRUE(Is(beyond, 0, 0, 0));
  // A picture without area is refused with null, while a texture's own width is raised to at least
  // 1.
  EXPECT_EQ(texture->ToOpaqueImage(0, 10), nullptr);
  EXPECT_EQ(RenderTexture(0, -3).width(), 1);
}

}  // namespace
}  // namespace engine
