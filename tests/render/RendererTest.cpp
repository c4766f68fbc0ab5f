// Off-screen drawing: shapes, lines, images, text and clipping land on the pixels they should.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "platform/render/Renderer.h"
#include "tests/render/PixelProbe.h"

namespace engine {
namespace {

using testing::PixelIs;
using testing::Quarters;

const Color kBackground = Color::black();
const Color kRed = Color::red();
const Color kGreen = Color::green();
const Color kBlue = Color::blue();

// Gives each test a fresh 200 x 100 off-screen renderer with a frame already begun and cleared to
// black. A test draws, calls EndFrame and only then reads pixels back; one that needs a further
// frame begins it itself.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r = Renderer::CreateOffscreen(200, 100);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use r without
    // checking it.
    ASSERT_NE(r, nullptr);
    r->BeginFrame();
    r->Clear(kBackground);
  }
  // How many pixels of a row, between x0 and x1, are not the background.
  int CountRow(int y, int x0, int x1) {
    int n = 0;
    // Each mismatch adds 1 and x1 itself is not read. The result is the number of lit pixels, not
    // the span between the first and the last.
    for (int x = x0; x < x1; ++x) n += !PixelIs(*r, x, y, kBackground, 20);
    return n;
  }
  // The same count down a column, with y1 left out.
  int CountColumn(int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += !PixelIs(*r, x, y, kBackground, 20);
    return n;
  }
  std::unique_ptr<Renderer> r;
};

TEST_F(RendererTest, FilledCircleCoversItsDiscAndNothingElse) {
  r->FillCircle({100, 50}, 30, kRed);
  r->EndFrame();
  EXPECT_TRUE(PixelIs(*r, 100, 50, kRed));
  // The probes stay 3 pixels inside or outside the radius of 30, so the rounding of the edge
  // cannot decide the result.
  EXPECT_TRUE(PixelIs(*r, 100 + 27, 50, kRed));
  EXPECT_TRUE(PixelIs(*r, 100, 50 - 27, kRed));
  EXPECT_TRUE(PixelIs(*r, 100 + 20, 50 + 20, kRed));         // inside: 28.3 from the centre
  EXPECT_TRUE(PixelIs(*r, 100 + 23, 50 + 23, kBackground));  // outside: 32.5 from the centre
  EXPECT_TRUE(PixelIs(*r, 100 + 33, 50, kBackground));
  int across = CountRow(50, 0, 200);
  EXPECT_NEAR(across, 60, 2);
}

TEST_F(RendererTest, LineHasItsWidthAcrossItsLength) {
  struct Case {
    float width;
  };
  for (Case c : {Case{1}, Case{4}, Case{9}}) {
    // The cases share one target, so each wipes the line of the case before it.
    r->Clear(kBackground);
    r->DrawLine({20, 50}, {180, 50}, c.width, kGreen);
    r->EndFrame();
    SCOPED_TRACE(c.width);
    EXPECT_NEAR(CountColumn(100, 0, 100), c.width, 1.0);
    // Every lit pixel lies within half the width of the line's axis.
    int half = static_cast<int>(c.width / 2) + 1;
    // For widths 1, 4 and 9, half is 1, 3 and 5. At width 9, rows 0 to 44 and 55 to 99 must
    // therefore be empty.
    EXPECT_EQ(CountColumn(100, 0, 50 - half), 0);
    EXPECT_EQ(CountColumn(100, 50 + half, 100), 0);
    EXPECT_EQ(CountRow(50, 0, 19), 0);  // butt ends: nothing before the start
    EXPECT_EQ(CountRow(50, 182, 200), 0);
  }
}

TEST_F(RendererTest, DiagonalLineKeepsItsWidthAcrossTheLine) {
  // Row 40 crosses this line at x = 50, midway between its ends, so the shape of the ends does not
  // affect the count.
  r->DrawLine({20, 10}, {80, 70}, 8, kGreen);
  r->EndFrame();
  // Across a 45 degree line of width 8, a row crosses 8 * sqrt(2) = 11.3 pixels.
  EXPECT_NEAR(CountRow(40, 0, 200), 11.3, 1.5);
}

TEST_F(RendererTest, PolylineWithColoursPerPointBlendsAlongIt) {
  std::vector<Vector2> points{{10, 50}, {190, 50}};
  // A single width serves the whole line, while the colours are given one for each point.
  std::vector<float> widths{6};
  std::vector<Color> colors{kRed, kBlue};
  r->DrawPolyline(points, widths, colors);
  r->EndFrame();
  // The blend follows the distance from the first point: 5 of 180 pixels along, red is still about
  // 248, and at x = 100, 90 of 180 along, red and blue are both near 128.
  Renderer::Pixel left = r->ReadPixel(15, 50), right = r->ReadPixel(185, 50), mid = r->ReadPixel(100, 50);
  EXPECT_GT(left.r, 230);
  EXPECT_GT(right.b, 230);
  EXPECT_NEAR(mid.r, 128, 12);
  EXPECT_NEAR(mid.b, 128, 12);
}

TEST_F(RendererTest, RectangleOutlineIsDrawnInsideTheRectangle) {
  // The left side covers columns 50 to 52, growing inwards from the rectangle's edge; 49 and 54
  // are the background on either side.
  r->DrawRect(Rect(50, 20, 100, 60), kBlue, 3);
  r->EndFrame();
  EXPECT_TRUE(PixelIs(*r, 51, 50, kBlue));
  EXPECT_TRUE(PixelIs(*r, 52, 50, kBlue));
  EXPECT_TRUE(PixelIs(*r, 54, 50, kBackground));
  EXPECT_TRUE(PixelIs(*r, 49, 50, kBackground));
  EXPECT_TRUE(PixelIs(*r, 100, 21, kBlue));
  EXPECT_TRUE(PixelIs(*r, 100, 50, kBackground));
}

TEST_F(RendererTest, RoundedRectangleCutsItsCorners) {
  // The top-left corner's arc is centred at (65, 35) with radius 15. The centre of pixel (51, 21)
  // is 19.1 away and so cut off, while that of (60, 30) is only 6.4 away.
  r->FillRoundedRect(Rect(50, 20, 100, 60), 15, kBlue);
  r->EndFrame();
  EXPECT_TRUE(PixelIs(*r, 100, 50, kBlue));
  EXPECT_TRUE(PixelIs(*r, 51, 50, kBlue));        // straight edge is full
  EXPECT_TRUE(PixelIs(*r, 51, 21, kBackground));  // corner is cut
  EXPECT_TRUE(PixelIs(*r, 148, 78, kBackground));
  EXPECT_TRUE(PixelIs(*r, 60, 30, kBlue));
}

TEST_F(RendererTest, CapsuleIsRoundAtBothEnds) {
  // The 20 is a radius, not a width: along the axis the shape runs from 60 - 20 to 140 + 20, which
  // gives the 120 pixels counted below.
  r->FillCapsule({60, 50}, {140, 50}, 20, kRed);
  r->EndFrame();
  EXPECT_TRUE(PixelIs(*r, 100, 32, kRed));
  EXPECT_TRUE(PixelIs(*r, 42, 50, kRed));
  EXPECT_TRUE(PixelIs(*r, 158, 50, kRed));
  EXPECT_TRUE(PixelIs(*r, 44, 34, kBackground));  // beyond the end's round
  EXPECT_NEAR(CountRow(50, 0, 200), 120, 2);
}

TEST_F(RendererTest, WorldSpaceWithYUpDrawsThroughTheMatrix) {
  // 10 pixels per unit, origin at the centre, y up.
  Matrix2D m;
  // A point maps to column 100 + 10 * x and row 50 - 10 * y, so y = 1 lands on row 40, above the
  // origin.
  m.a = 10;
  m.d = -10;
  m.tx = 100;
  m.ty = 50;
  r->SetSpace(m, true);
  r->FillRect(Rect(0, 0, 2, 1), kGreen);  // x 100..120, y 40..50 in pixels
  r->EndFrame();
  EXPECT_TRUE(PixelIs(*r, 110, 45, kGreen));
  // Without the flip the rectangle would cover rows 50 to 60 and this pixel would be green.
  EXPECT_TRUE(PixelIs(*r, 110, 55, kBackground));
  EXPECT_TRUE(PixelIs(*r, 95, 45, kBackground));
}

TEST_F(RendererTest, ClipRectanglesNestAndCutDrawing) {
  r->PushClipPixels(Rect(50, 0, 100, 100));
  r->PushClipPixels(Rect(0, 0, 100, 50));  // together: x 50..100, y 0..50
  r->FillRect(Rect(0, 0, 200, 100), kRed);
  // Popping brings back the outer clip, not the whole target, so the green bar is still cut at x
  // 50 and 150.
  r->PopClip();
  r->FillRect(Rect(0, 60, 200, 10), kGreen);  // only x 50..150
  r->PopClip();
  r->EndFrame();
  EXPECT_TRUE(PixelIs(*r, 75, 25, kRed));
  EXPECT_TRUE(PixelIs(*r, 40, 25, kBackground));
  // This pixel is inside the outer clip but not the inner one, so it shows that the red fill was
  // held to what both share.
  EXPECT_TRUE(PixelIs(*r, 110, 25, kBackground));
  EXPECT_TRUE(PixelIs(*r, 75, 55, kBackground));
  EXPECT_TRUE(PixelIs(*r, 120, 65, kGreen));
  EXPECT_TRUE(PixelIs(*r, 160, 65, kBackground));
}

TEST_F(RendererTest, EmptyClipDrawsNothing) {
  // The clip lies wholly off the 200 x 100 target, leaving no pixel to draw on. Shapes and text
  // are both tried under it.
  r->PushClipPixels(Rect(300, 300, 10, 10));
  r->FillRect(Rect(0, 0, 200, 100), kRed);
  r->DrawText("Hidden", Rect(0, 0, 200, 100), TextStyle{});
  r->PopClip();
  r->EndFrame();
  EXPECT_EQ(CountRow(50, 0, 200), 0);
}

TEST_F(RendererTest, TintAndAlphaModulateColours) {
  r->FillRect(Rect(0, 0, 100, 100), Color::white());
  // The tint multiplies each colour drawn after it, turning white into red, and stays in force
  // until it is set again. That is why it goes back to white before the blue fill.
  r->SetTint(Color(1, 0, 0, 1));
  r->FillRect(Rect(100, 0, 100, 100), Color::white());
  r->SetTint(Color::white());
  // Half-clear blue over white gives red 255 * 0.5, about 128, while blue stays 255 because both
  // layers hold it in full.
  r->FillRect(Rect(0, 0, 100, 100), Color(0, 0, 1, 0.5f));
  r->EndFrame();
  EXPECT_TRUE(PixelIs(*r, 150, 50, kRed));
  Renderer::Pixel p = r->ReadPixel(50, 50);
  EXPECT_NEAR(p.r, 128, 3);
  EXPECT_NEAR(p.b, 255, 3);
}

// The bytes run row by row from the top, four to a pixel. Drawn 40 x 40, each texel covers 20 x 20
// pixels, so probes at offsets 10 and 30 fall in the middle of one.
std::shared_ptr<Image> Checker() {
  // 2 x 2: red, green / blue, white.
  std::vector<uint8_t> px{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return Image::FromRgba(2, 2, px);
}

TEST_F(RendererTest, ImageQuadKeepsItsTopUpInBothSpaces) {
  auto image = Checker();
  ASSERT_NE(image, nullptr);
  r->DrawImage(image, Rect(0, 0, 40, 40), Color::white());  // screen space, y down
  // Rows become 100 - y, so the second quad, y 0 to 40, lands on rows 60 to 100. The image's top
  // must then go to the quad's greatest y for red and green to stay uppermost.
  Matrix2D m;
  m.d = -1;
  m.ty = 100;  // y up, origin at the bottom-left
  r->SetSpace(m, true);
  r->DrawImage(image, Rect(100, 0, 40, 40), Color::white());
  r->EndFrame();
  for (int x0 : {0, 100}) {
    SCOPED_TRACE(x0);
    int y0 = x0 == 0 ? 0 : 60;
    EXPECT_TRUE(PixelIs(*r, x0 + 10, y0 + 10, kRed, 10));
    EXPECT_TRUE(PixelIs(*r, x0 + 30, y0 + 10, kGreen, 10));
    EXPECT_TRUE(PixelIs(*r, x0 + 10, y0 + 30, kBlue, 10));
  }
}

TEST_F(RendererTest, TextureCoordinatesOutsideTheImageRepeatIt) {
  auto image = Checker();
  // Shift by half the image: the left half of the quad shows the image's right column.
  r->DrawImage(image, Rect(0, 0, 40, 40), Color::white(), UvRect{0.5f, 0, 1.5f, 1});
  r->EndFrame();
  // Column 10 is a quarter across the quad, so u is about 0.5 + 0.25 = 0.75, the green right half.
  // At column 30, u is about 1.25, which repeats as 0.25, the red left half.
  EXPECT_TRUE(PixelIs(*r, 10, 10, kGreen, 10));
  EXPECT_TRUE(PixelIs(*r, 30, 10, kRed, 10));
  EXPECT_TRUE(PixelIs(*r, 30, 30, kBlue, 10));
}

TEST_F(RendererTest, ImageTrianglesShowTheirTextureCoordinatesAsGiven) {
  auto image = Quarters();
  ASSERT_NE(image, nullptr);
  const Color kWhite = Color::white();
  struct Case {
    const char* name;
    Vector2 uv[4];      // at the square's top-left, top-right, bottom-right and bottom-left corners
    Color quarters[4];  // then seen at its top-left, top-right, bottom-left and bottom-right quarters
  };
  const Case cases[] = {
      {"as is", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {kRed, kGreen, kBlue, kWhite}},
      {"mirrored", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {kGreen, kRed, kWhite, kBlue}},
      {"upside down", {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, {kWhite, kBlue, kGreen, kRed}},
      {"quarter turn", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, {kBlue, kRed, kWhite, kGreen}},
      {"axes swapped", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {kRed, kBlue, kGreen, kWhite}},
  };
  // A 40 x 40 square at (20, 20) in two triangles that share its diagonal.
  const Vector2 corners[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
  // The indices pick positions and texture coordinates alike, so the two lists built below stay in
  // step, one coordinate for each point.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector2> points, uvs;
    for (int i : order) {
      points.push_back(corners[i]);
      uvs.push_back(c.uv[i]);
    }
    r->Clear(kBackground);
    r->DrawImageTriangles(image, points, uvs, kWhite);
    r->EndFrame();
    // In the quarter turn, this quarter's middle has u = 0.25 and v = 0.75, the image's
    // bottom-left, so blue is expected.
    EXPECT_TRUE(PixelIs(*r, 30, 30, c.quarters[0]));
    EXPECT_TRUE(PixelIs(*r, 50, 30, c.quarters[1]));
    EXPECT_TRUE(PixelIs(*r, 30, 50, c.quarters[2]));
    EXPECT_TRUE(PixelIs(*r, 50, 50, c.quarters[3]));
    EXPECT_TRUE(PixelIs(*r, 65, 40, kBackground));
  }
}

TEST_F(RendererTest, ImageTrianglesDropBadPointsAndStayInsideTheImage) {
  auto image = Quarters();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A triangle with a NaN corner, one along the image's right edge (u = 1 at every corner, v in
  // the top half: green), and a stray point with no texture coordinate.
  std::vector<Vector2> points{{0, 0}, {nan, 0}, {0, 10}, {100, 10}, {140, 10}, {120, 50}, {150, 50}};
  // There are six coordinates for seven points, so the last point has none and cannot form a
  // triangle either.
  std::vector<Vector2> uvs{{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 0.1f}, {1, 0.4f}};
  r->DrawImageTriangles(image, points, uvs, Color::white());
  // A null image must be accepted and leave the triangle already drawn as it is.
  r->DrawImageTriangles(nullptr, points, uvs, Color::white());
  r->EndFrame();
  // Row 5 could only be lit by the triangle with the NaN corner, as the other one starts at row
  // 10.
  EXPECT_EQ(CountRow(5, 0, 100), 0);
  // Were u = 1 to repeat as 0, the image's red left side would show here instead of green.
  EXPECT_TRUE(PixelIs(*r, 120, 20, kGreen));
  EXPECT_TRUE(PixelIs(*r, 120, 40, kGreen));
}

TEST_F(RendererTest, TextIsDrawnInsideItsBoxAndAligned) {
  TextStyle style;
  style.size = 20;
  style.color = Color::white();
  style.align = TextAlign::MiddleCenter;
  Rect box(50, 20, 100, 60);
  r->DrawText("Hello", box, style);
  r->EndFrame();
  Vector2 size = r->MeasureText("Hello", style, 1.0f);
  ASSERT_GT(size.x, 30);
  // Ink only within the centred text's rectangle.
  int lit = 0, outside = 0;
  // One pixel of slack on each side allows for rounding when the centred text is placed.
  float x0 = box.center().x - size.x / 2 - 1, x1 = box.center().x + size.x / 2 + 1;
  float y0 = box.center().y - size.y / 2 - 1, y1 = box.center().y + size.y / 2 + 1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      // White text on black makes the red channel a measure of coverage; faint fringes at 128 or
      // below do not count as ink.
      bool ink = r->ReadPixel(x, y).r > 128;
      bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
      lit += ink && inside;
      outside += ink && !inside;
    }
  }
  // Guards against passing with nothing drawn, since no ink at all would also leave none outside.
  EXPECT_GT(lit, 60);
  EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, TextIsMeasuredAtAScaleWithoutTheCurrentSpace) {
  TextStyle style;
  style.size = 12;
  const std::string text = "alpha beta gamma delta";
  // The space has scale 3 and y up, unlike the scale of 2 asked for below, so a measurement that
  // used or changed it would show.
  r->SetSpace(Matrix2D::TRS({5, 5}, 0.0f, {3, 3}), true);
  const Vector2 one = r->MeasureText(text, style, 2.0f);
  const Vector2 wrapped = r->MeasureText(text, style, 2.0f, 60);
  style.wrap = false;
  const Vector2 unwrapped = r->MeasureText(text, style, 2.0f, 60);
  EXPECT_FLOAT_EQ(r->spaceScale(), 3.0f) << "the space is left as it was";
  EXPECT_TRUE(r->spaceYUp());
  // The same as laying the text out in a space of 2 pixels per unit.
  r->SetSpace(Matrix2D::TRS({}, 0.0f, {2, 2}), false);
  // Wrapping was switched off for the unwrapped measurement and must be on again, or the 60 wide
  // layout would stay on one line.
  style.wrap = true;
  const TextLayout atTwo = r->LayoutText(text, style, 0);
  const TextLayout wrappedAtTwo = r->LayoutText(text, style, 60);
  EXPECT_FLOAT_EQ(one.x, atTwo.width);
  EXPECT_FLOAT_EQ(one.y, atTwo.height);
  EXPECT_FLOAT_EQ(wrapped.y, wrappedAtTwo.height);
  // Wrapping at 60 must give at least two lines, hence clearly more than one line's height.
  EXPECT_GT(wrapped.y, 1.5f * one.y);
  EXPECT_LE(wrapped.x, 60.0f);
  EXPECT_EQ(unwrapped, one) << "a style that does not wrap ignores the width";
}

TEST_F(RendererTest, TextWrapsAtTheBoxWidth) {
  TextStyle style;
  style.size = 16;
  // A width of 0 means no limit, so the text stays on one line.
  TextLayout one = r->LayoutText("alpha beta gamma delta", style, 0);
  TextLayout wrapped = r->LayoutText("alpha beta gamma delta", style, 90);
  ASSERT_EQ(one.lines.size(), 1u);
  ASSERT_GE(wrapped.lines.size(), 2u);
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 90);
  // The space at which the line breaks belongs to neither line, so no trailing blank is kept.
  EXPECT_EQ(wrapped.lines[0].text, "alpha beta");
  TextLayout broken = r->LayoutText("abcdefghijklmnopqrstuvwxyz", style, 50);
  EXPECT_GE(broken.lines.size(), 3u);  // a long word is broken between letters
  TextLayout paragraphs = r->LayoutText("a\nb\n\nc", style, 0);
  // The empty line between the two newlines counts too: "a", "b", "" and "c".
  EXPECT_EQ(paragraphs.lines.size(), 4u);
}

TEST_F(RendererTest, TextSurvivesBrokenUtf8) {
  TextStyle style;
  // 0xff and 0xfe never occur in UTF-8, 0xc3 lacks its second byte, and the string ends inside a
  // three-byte character.
  std::string bad = "ok \xff\xfe\xc3 end \xe2\x82";
  TextLayout layout = r->LayoutText(bad, style, 20);
  // What the broken bytes look like is left open; the layout must have lines and drawing must not
  // crash.
  EXPECT_FALSE(layout.lines.empty());
  r->DrawText(bad, Rect(0, 0, 30, 100), style);
  r->EndFrame();
}

TEST_F(RendererTest, RenderedStringsAreCachedAndFreedWhenUnused) {
  TextStyle style;
  r->DrawText("Cached", Rect(0, 0, 200, 50), style);
  r->EndFrame();
  long made = r->stats().textTexturesMade;
  EXPECT_EQ(made, 1);
  r->BeginFrame();
  r->DrawText("Cached", Rect(0, 0, 200, 50), style);
  r->EndFrame();
  // The statistics cover one frame, so 0 here means that the second frame drew the string from the
  // cache without making a texture.
  EXPECT_EQ(r->stats().textTexturesMade, 0);
  // The frames draw nothing, so the string goes unused; it has to be dropped within 200 of them.
  for (int i = 0; i < 200; ++i) {
    r->BeginFrame();
    r->EndFrame();
  }
  EXPECT_EQ(r->cachedTextCount(), 0u);
}

TEST_F(RendererTest, TextOutsideTheClipRendersNoLines) {
  TextStyle style;
  style.size = 20;
  // This box is off the target altogether, while the next one is on the target but outside the
  // clip. Neither may cost a texture.
  r->DrawText("Far away", Rect(400, 300, 200, 50), style);
  r->PushClipPixels(Rect(0, 0, 60, 40));
  r->DrawText("Clipped out", Rect(100, 60, 90, 30), style);
  r->PopClip();
  r->EndFrame();
  EXPECT_EQ(r->stats().textTexturesMade, 0);
  EXPECT_EQ(r->cachedTextCount(), 0u);
  // A new frame starts the count again, so the 1 expected below comes from this text alone.
  r->BeginFrame();
  r->DrawText("Edge", Rect(180, 40, 200, 50), style);  // starts on the target, runs off it
  r->EndFrame();
  EXPECT_EQ(r->stats().textTexturesMade, 1);
}

TEST_F(RendererTest, SavesThePngOfTheFrame) {
  r->FillCircle({100, 50}, 20, kRed);
  r->EndFrame();
  // The process id keeps test runs going on at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("render_test_shot-" + std::to_string(::getpid()) + ".png");
  // Removing a leftover file first means that the image loaded below can only come from this save.
  std::filesystem::remove(path);
  ASSERT_TRUE(r->SavePng(path.string()));
  auto image = Image::Load(path.string());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 200);
  EXPECT_EQ(image->height(), 100);
  // A successful save must leave no temporary file beside the picture.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  std::filesystem::remove(path);
  EXPECT_FALSE(r->SavePng("/nonexistent-folder/shot.png"));
}

// A case draws through a plain function pointer, so its lambda cannot capture anything. The name
// becomes part of the test's name, where GoogleTest accepts only letters, digits and underscores.
struct MeetingCase {
  const char* name;
  void (*draw)(Renderer& r, Color c);
};

// Pieces that meet along edges (straight, slanted, fractional) cover their joins exactly once: a
// translucent colour over black shows the same everywhere, with no darker seam and no gap.
class MeetingPieces : public ::testing::TestWithParam<MeetingCase> {};

TEST_P(MeetingPieces, TranslucentPiecesBlendEveryPixelOnce) {
  auto r = Renderer::CreateOffscreen(200, 100);
  ASSERT_NE(r, nullptr);
  r->BeginFrame();
  r->Clear(Color::black());
  // White at half alpha over black gives 128 where it is drawn once and about 191 where two pieces
  // overlap, so the value tells how often a pixel was covered.
  const Color half(1, 1, 1, 0.5f);
  GetParam().draw(*r, half);
  r->EndFrame();
  int lit = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Rgba8 p = r->ReadPixel(x, y);
      // Black pixels count as outside the shape. Any other value must be 128 within 1, so a partly
      // covered edge pixel would fail as well.
      if (p.r == 0) continue;
      ++lit;
      // The fatal check ends the test at the first bad pixel instead of reporting thousands.
      ASSERT_NEAR(p.r, 128, 1) << "at " << x << ", " << y;
    }
  }
  EXPECT_GT(lit, 500);
}

INSTANTIATE_TEST_SUITE_P(Renderer, MeetingPieces,
                         ::testing::Values(MeetingCase{"RectanglesSideBySideAtAFractionalEdge",
                                                       [](Renderer& r, Color c) {
                                                         // The first rectangle ends at 10.3 + 40.2 = 50.5,
                                                         // just where the second begins, and the third lies
                                                         // under both from y = 60 and spans their joint
                                                         // width.
                                                         r.FillRect(Rect(10.3f, 10, 40.2f, 50), c);
                                                         r.FillRect(Rect(50.5f, 10, 40, 50), c);
                                                         r.FillRect(Rect(10.3f, 60, 80.2f, 20.7f), c);
                                                       }},
                                           MeetingCase{"TrianglesSharingASlantedEdge",
                                                       [](Renderer& r, Color c) {
                                                         // Both triangles use the edge between (180.7, 20.1)
                                                         // and (30.4, 90.9); its pixels must go to one of
                                                         // them, never to both.
                                                         const Vector2 p[6] = {{12.2f, 5.5f},   {180.7f, 20.1f},
                                                                               {30.4f, 90.9f},  {180.7f, 20.1f},
                                                                               {150.3f, 95.2f}, {30.4f, 90.9f}};
                                                         // One colour in the span serves all six points.
                                                         r.FillTriangles(p, std::span<const Color>(&c, 1));
                                                       }},
                                           MeetingCase{"RingAndRectangleOutlines",
                                                       [](Renderer& r, Color c) {
                                                         // An outline is closed, so its pieces also meet one
                                                         // another: a corner of the rectangle painted by two
                                                         // sides would show 191.
                                                         r.DrawCircle({60.3f, 50.2f}, 35.5f, c, 9.3f);
                                                         r.DrawRect(Rect(110.5f, 10.5f, 80, 80), c, 7.5f);
                                                       }},
                                           MeetingCase{
                                               "RoundedOutlineUnderAQuarterTurnSpace",
                                               [](Renderer& r, Color c) {
                                                 // The turn and the scale of 1.3 take the straight
                                                 // sides off the pixel grid, so the joins between
                                                 // sides and corner arcs fall at fractions of a
                                                 // pixel.
                                                 r.SetSpace(Matrix2D::TRS({100, 50}, 33.0f, {1.3f, 1.3f}), false);
                                                 r.DrawRoundedRect(Rect(-50, -25, 100, 50), 12, c, 8);
                                               }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Colours go in as 0 to 1, while r, g and b are the pixel expected at the circle's centre, from 0
// to 255.
struct BlendCase {
  const char* name;
  BlendMode mode;
  Color under, over;
  int r, g, b;
};

class BlendModes : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendModes, MixTheShapeWithWhatIsUnderIt) {
  const BlendCase& c = GetParam();
  auto r = Renderer::CreateOffscreen(40, 40);
  ASSERT_NE(r, nullptr);
  r->BeginFrame();
  r->Clear(c.under);
  // The mode is set after the clear, so the colour underneath is the plain one from the case.
  r->SetBlendMode(c.mode);
  r->FillCircle({20, 20}, 15, c.over);
  r->EndFrame();
  const Rgba8 p = r->ReadPixel(20, 20);
  EXPECT_NEAR(p.r, c.r, 1);
  EXPECT_NEAR(p.g, c.g, 1);
  EXPECT_NEAR(p.b, c.b, 1);
  // The centre of pixel (1, 1) is about 26 from the circle's centre, well past its radius of 15.
  EXPECT_EQ(r->ReadPixel(1, 1).r, static_cast<uint8_t>(std::lround(c.under.r * 255)));  // outside: untouched
}

// Add gives red 0.8 + 0.6 * 0.5 = 1.1, which is held at 255, and green 1 * 0.5, or 128. Multiply
// gives red 0.5 * 0.5 = 0.25, or 64, and blue 1 * 0 = 0.
INSTANTIATE_TEST_SUITE_P(
    Renderer, BlendModes,
    ::testing::Values(
        BlendCase{"AlphaMixesByTheShapesAlpha", BlendMode::Alpha, {0, 0, 1, 1}, {1, 0, 0, 0.5f}, 128, 0, 127},
        BlendCase{"AddAddsTheShapeTimesItsAlpha", BlendMode::Add, {0.8f, 0, 0, 1}, {0.6f, 1, 0, 0.5f}, 255, 128, 0},
        BlendCase{
            "MultiplyDarkensByTheShapesColour", BlendMode::Multiply, {0.5f, 0.5f, 1, 1}, {0.5f, 1, 0, 1}, 64, 128, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, ShapesOutsideTheClipCostNoTriangles) {
  // Each shape is wholly out of sight; this one, for instance, ends at x = -80. Shapes like these
  // must be dropped before any triangles are made for them.
  r->FillCircle({-100, 50}, 20, kRed);
  r->FillCapsule({300, 10}, {400, 90}, 10, kRed);
  r->DrawCircle({100, 300}, 30, kRed, 4);
  r->FillRoundedRect(Rect(500, 500, 40, 30), 5, kRed);
  r->PushClipPixels(Rect(0, 0, 50, 50));
  r->FillCircle({150, 80}, 10, kRed);  // on the target, outside the clip
  r->PopClip();
  r->EndFrame();
  EXPECT_EQ(r->stats().triangles, 0);
  r->BeginFrame();
  // The circle spans x 175 to 215, so the target's edge at 200 cuts it; a shape partly in view
  // must still be drawn.
  r->FillCircle({195, 50}, 20, kRed);  // partly on the target
  r->EndFrame();
  EXPECT_GT(r->stats().triangles, 0);
  EXPECT_TRUE(PixelIs(*r, 190, 50, kRed));
}

}  // namespace
}  // namespace engine
