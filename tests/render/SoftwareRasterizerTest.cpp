// The off-screen rasterizer's pictures that are not turned (sprites, tiles, backdrop rows): drawn
// at any scale, mirrored, tinted, cut by the target's edge or the clip, each pixel shows the
// texel under its centre, and the clear rows and margins it skips hide nothing. A held frame
// (drawn at Finish, in bands, without what later opaque pictures cover) is the same, pixel for
// pixel, as the one drawn at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/DrawBatch.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

constexpr uint32_t kBackground = 0xFF102030;
constexpr int kW = 40, kH = 30;

/// An 8 x 6 picture: a clear first row, clear margins of different widths on each row, a clear gap
/// inside a row, opaque texels of distinct colours and half-clear ones; its row extents and runs
/// as a loaded picture has them.
void FillPicture(Texture& t) {
  t.width = 8;
  t.height = 6;
  t.pixels.assign(48, 0);
  for (int y = 1; y < 6; ++y)
    for (int x = y % 3; x < 8 - (y % 2) * 2; ++x)
      t.pixels[static_cast<size_t>(y * 8 + x)] =
          0xFF000000u | static_cast<uint32_t>(x * 30) << 16 | static_cast<uint32_t>(y * 40) << 8 | 0x55u;
  t.pixels[3 * 8 + 4] = 0x80FF0000u;
  t.pixels[2 * 8 + 4] = t.pixels[2 * 8 + 5] = 0;
  t.pixels[4 * 8 + 2] = 0x4000FF00u;
  t.MeasureRows();
}

struct Case {
  const char* name;
  float x0, y0, x1, y1;  // the quad on the target (x1 < x0: mirrored)
  uint8_t tint = 255;    // red, green and blue of the corners
  bool clip = false;     // drawn through a clip of columns 5..30
};

/// What a pixel must show: the texel under its centre over the background, as the blend rule
/// has it (out = src * a + dst * (1 - a), per channel).
uint32_t Expected(const Texture& t, const Case& c, int px, int py, const PixelRect& clip) {
  const double cx = px + 0.5, cy = py + 0.5;
  const double lo = std::min(c.x0, c.x1), hi = std::max(c.x0, c.x1);
  if (cx < lo || cx >= hi || cy < c.y0 || cy >= c.y1 || px < clip.x0 || px >= clip.x1) return kBackground;
  const double fu = (cx - c.x0) / (c.x1 - c.x0), fv = (cy - c.y0) / (c.y1 - c.y0);
  const int tx = std::clamp(static_cast<int>(std::floor(fu * t.width)), 0, t.width - 1);
  const int ty = std::clamp(static_cast<int>(std::floor(fv * t.height)), 0, t.height - 1);
  const uint32_t p = t.pixels[static_cast<size_t>(ty * t.width + tx)];
  const double a = (p >> 24) / 255.0;
  auto channel = [&](int shift) {
    const double src = ((p >> shift) & 255) * c.tint / 255.0, dst = (kBackground >> shift) & 255;
    return static_cast<uint32_t>(std::lround(src * a + dst * (1 - a)));
  };
  return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
}

bool Close(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 1) return false;
  return true;
}

TEST(SoftwareRasterizerTest, AnUprightPictureShowsTheTexelUnderEachPixelCentre) {
  Texture picture;
  FillPicture(picture);
  const Case cases[] = {
      {"one texel a pixel", 3, 2, 11, 8},
      {"magnified 1.5 times", 2.2f, 1.3f, 14.2f, 10.3f},
      {"magnified 3.3 times", 1.1f, 0.7f, 27.5f, 20.5f},
      {"shrunk to 0.7", 4.1f, 5.2f, 9.7f, 9.4f},
      {"mirrored", 30.3f, 3.1f, 6.3f, 21.1f},
      {"tinted", 5.4f, 4.6f, 21.4f, 16.6f, 160},
      {"over the target's edges", -9.7f, -4.3f, 49.9f, 27.7f},
      {"through a clip", 1.6f, 2.4f, 33.6f, 26.4f, 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> pixels(kW * kH, kBackground);
    SoftwareRasterizer rasterizer;
    rasterizer.SetTarget(pixels.data(), kW, kH, kW);
    const PixelRect clip = c.clip ? PixelRect{5, 0, 30, kH} : PixelRect{0, 0, kW, kH};
    if (c.clip) rasterizer.SetClip(&clip);
    DrawBatch batch;
    batch.Open(&picture, BlendMode::Alpha);
    const uint8_t t = c.tint;
    const BatchVertex corners[4] = {{c.x0, c.y0, t, t, t, 255, 0, 0},
                                    {c.x1, c.y0, t, t, t, 255, 1, 0},
                                    {c.x1, c.y1, t, t, t, 255, 1, 1},
                                    {c.x0, c.y1, t, t, t, 255, 0, 1}};
    for (const BatchVertex& v : corners) batch.AddVertex(v);
    for (int i : {0, 1, 2, 0, 2, 3}) batch.AddIndex(i);
    rasterizer.Draw(batch);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t want = Expected(picture, c, x, y, clip), got = pixels[static_cast<size_t>(y * kW + x)];
        if (!Close(want, got) && ++wrong <= 3)
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " instead of " << want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SoftwareRasterizerTest, ARowsRunsCoverItFromLeftToRightInClearOpaqueAndPartlyClearStretches) {
  Texture picture;
  FillPicture(picture);
  ASSERT_EQ(picture.rowRunStart.size(), 7u);
  for (int y = 0; y < 6; ++y) {
    SCOPED_TRACE(y);
    int x = 0;
    for (uint32_t k = picture.rowRunStart[static_cast<size_t>(y)]; k < picture.rowRunStart[static_cast<size_t>(y) + 1];
         ++k) {
      const int end = static_cast<int>(picture.rowRuns[k] & 0xFFFF);
      const uint32_t kind = picture.rowRuns[k] >> 16;
      ASSERT_GT(end, x);
      for (; x < end; ++x) {
        const uint32_t a = picture.pixels[static_cast<size_t>(y * 8 + x)] >> 24;
        EXPECT_EQ(kind, a == 0 ? Texture::kClearRun : (a == 255 ? Texture::kOpaqueRun : Texture::kPartRun));
      }
    }
    EXPECT_EQ(x, 8);
  }
}

/// Draws a picture's rectangle of corners 0 to 3 as the triangles `indices` list, in one batch or
/// (`apart`) each triangle in a batch of its own.
std::vector<uint32_t> DrawRectangle(const Texture& picture, const Case& c, std::vector<int> indices, bool apart) {
  std::vector<uint32_t> pixels(kW * kH, kBackground);
  SoftwareRasterizer rasterizer;
  rasterizer.SetTarget(pixels.data(), kW, kH, kW);
  const PixelRect clip{5, 0, 30, kH};
  if (c.clip) rasterizer.SetClip(&clip);
  const uint8_t t = c.tint;
  for (size_t first = 0; first < indices.size(); first += apart ? 3 : indices.size()) {
    DrawBatch batch;
    batch.Open(&picture, BlendMode::Alpha);
    for (const BatchVertex& v :
         {BatchVertex{c.x0, c.y0, t, t, t, 255, 0, 0}, BatchVertex{c.x1, c.y0, t, t, t, 255, 1, 0},
          BatchVertex{c.x1, c.y1, t, t, t, 255, 1, 1}, BatchVertex{c.x0, c.y1, t, t, t, 255, 0, 1}})
      batch.AddVertex(v);
    for (size_t k = first; k < std::min(indices.size(), first + (apart ? 3 : indices.size())); ++k)
      batch.AddIndex(indices[k]);
    rasterizer.Draw(batch);
  }
  return pixels;
}

TEST(SoftwareRasterizerTest, ARectangleOfTwoTrianglesDrawnAsOnePolygonShowsExactlyTheTrianglesPixels) {
  // A wide picture of texels that all differ, with clear and half-clear stretches.
  Texture picture;
  picture.width = 4096;
  picture.height = 3;
  picture.pixels.resize(4096 * 3);
  for (uint32_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t x = i % 4096;
    const uint32_t alpha = x % 700 < 90 ? 0 : (x % 300 < 40 ? 0x80 : 0xFF);
    picture.pixels[i] = alpha << 24 | ((i * 2654435761u) >> 8 & 0xFFFFFFu);
  }
  picture.MeasureRows();
  // Placements at odd fractions of a pixel, some mirrored, tinted or clipped: where a texel's edge
  // falls within a rounding of a pixel's centre, a row drawn in one sweep would pick its neighbour.
  uint32_t seed = 12345;
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int k = 0; k < 300; ++k) {
    Case c{"placement", next(-3, 20), next(-3, 14), next(2, 43), next(6, 33)};
    if (k % 3 == 1) std::swap(c.x0, c.x1);
    if (k % 4 == 2) c.tint = 170;
    c.clip = k % 5 == 3;
    SCOPED_TRACE(::testing::Message() << "placement " << k << ": " << c.x0 << ", " << c.y0 << " to " << c.x1 << ", "
                                      << c.y1);
    // In one batch the pair is one polygon; each triangle in a batch of its own, two triangles.
    ASSERT_EQ(DrawRectangle(picture, c, {0, 1, 2, 0, 2, 3}, false),
              DrawRectangle(picture, c, {0, 1, 2, 0, 2, 3}, true));
  }
}

TEST(SoftwareRasterizerTest, APartlyClearPictureBlendsEachTexelByTheBlendRule) {
  // Texels of every alpha from 1 to 254 over pixels of every shade, a texel a pixel and stretched.
  constexpr int kWide = 254;
  Texture picture;
  picture.width = kWide;
  picture.height = 1;
  for (uint32_t x = 0; x < kWide; ++x)
    picture.pixels.push_back((x + 1) << 24 | (x * 97 % 256) << 16 | (x * 31 % 256) << 8 | (255 - x));
  picture.MeasureRows();
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    const int width = static_cast<int>(kWide * scale);
    std::vector<uint32_t> pixels(static_cast<size_t>(width));
    for (uint32_t x = 0; x < pixels.size(); ++x)
      pixels[x] = (x * 53 % 256) << 24 | (x * 7 % 256) << 16 | x % 256 << 8 | 0x40;
    const std::vector<uint32_t> under = pixels;
    SoftwareRasterizer rasterizer;
    rasterizer.SetTarget(pixels.data(), width, 1, width);
    DrawBatch batch;
    batch.Open(&picture, BlendMode::Alpha);
    const float right = kWide * scale;
    for (const BatchVertex& v :
         {BatchVertex{0, 0, 255, 255, 255, 255, 0, 0}, BatchVertex{right, 0, 255, 255, 255, 255, 1, 0},
          BatchVertex{right, 1, 255, 255, 255, 255, 1, 1}, BatchVertex{0, 1, 255, 255, 255, 255, 0, 1}})
      batch.AddVertex(v);
    for (int i : {0, 1, 2, 0, 2, 3}) batch.AddIndex(i);
    rasterizer.Draw(batch);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = picture.pixels[static_cast<size_t>(std::min(kWide - 1, static_cast<int>((x + 0.5f) / scale)))];
      const uint32_t a = p >> 24, d = under[static_cast<size_t>(x)];
      uint32_t want = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t src = shift == 24 ? 255 : (p >> shift) & 255;
        const uint32_t sum = src * a + ((d >> shift) & 255) * (255 - a) + 128;  // x / 255, rounded
        want |= ((sum + (sum >> 8)) >> 8) << shift;
      }
      ASSERT_EQ(pixels[static_cast<size_t>(x)], want) << "pixel " << x;
    }
  }
}

/// A frame of many fills, pictures (upright, mirrored, turned, tinted, translucent, in each blend
/// mode) and shapes (opaque, translucent, shaded) over each other, under changing clips.
class RandomFrame {
 public:
  static constexpr int kWidth = 2048, kHeight = 80;  // rows of 8 KB: the held frame is drawn in 3 bands

  explicit RandomFrame(uint32_t seed) : seed_(seed) {
    mixed_.width = 8;
    mixed_.height = 6;
    FillPicture(mixed_);
    opaque_.width = 24;
    opaque_.height = 10;
    opaque_.pixels.resize(240);
    for (uint32_t i = 0; i < 240; ++i) opaque_.pixels[i] = 0xFF000000u | (i * 2654435761u) >> 8;
    opaque_.MeasureRows();
  }

  /// Draws the frame through a rasterizer, held (twice, so that its tinted pictures are drawn from
  /// their copies) or at once; its pixels.
  std::vector<uint32_t> Draw(bool held) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, kBackground);
    SoftwareRasterizer rasterizer;
    rasterizer.SetTarget(pixels.data(), kWidth, kHeight, kWidth);
    rasterizer.SetHeld(held);
    if (held) {
      DrawInto(rasterizer);
      std::fill(pixels.begin(), pixels.end(), kBackground);
    }
    DrawInto(rasterizer);
    return pixels;
  }

 private:
  void DrawInto(SoftwareRasterizer& rasterizer) {
    rasterizer.SetClip(nullptr);
    uint32_t state = seed_;
    auto next = [&](float lo, float hi) {
      state = state * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    auto pick = [&](int n) { return std::min(n - 1, static_cast<int>(next(0, static_cast<float>(n)))); };
    auto byte = [&] { return static_cast<uint8_t>(pick(256)); };
    for (int k = 0; k < 80; ++k) {
      if (pick(6) == 0) {
        const PixelRect clip{pick(900), pick(40), 900 + pick(1300), 40 + pick(50)};
        rasterizer.SetClip(pick(2) ? &clip : nullptr);
      }
      const int kind = pick(6);
      if (kind == 0) {
        rasterizer.Fill({pick(1500) - 100, pick(60) - 10, pick(2300), pick(100)}, 0xFF000000u | pick(1 << 24));
        continue;
      }
      const BlendMode blend = pick(5) == 0 ? (pick(2) ? BlendMode::Add : BlendMode::Multiply) : BlendMode::Alpha;
      const bool opaque = pick(3) > 0;
      const uint8_t a = opaque ? 255 : byte();
      const bool white = pick(2) == 0;
      const uint8_t r = white ? 255 : byte(), g = white ? 255 : byte(), b = white ? 255 : byte();
      const float x0 = next(-300, 1900), y0 = next(-20, 70), x1 = x0 + next(20, 1600), y1 = y0 + next(3, 90);
      DrawBatch batch;
      if (kind <= 3) {
        // An upright picture (mirrored one time in three), or two of them side by side in one batch.
        batch.Open(pick(2) ? &opaque_ : &mixed_, blend);
        const bool mirrored = pick(3) == 0;
        const int copies = kind == 3 ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
          const float w = x1 - x0, left = x0 + w * static_cast<float>(c);
          const float u0 = mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
          const int first = batch.vertexCount();
          for (const BatchVertex& v :
               {BatchVertex{left, y0, r, g, b, a, u0, 0}, BatchVertex{left + w, y0, r, g, b, a, u1, 0},
                BatchVertex{left + w, y1, r, g, b, a, u1, 1}, BatchVertex{left, y1, r, g, b, a, u0, 1}})
            batch.AddVertex(v);
          for (int i : {0, 1, 2, 0, 2, 3}) batch.AddIndex(first + i);
        }
      } else if (kind == 4) {
        // A turned picture.
        batch.Open(pick(2) ? &opaque_ : &mixed_, blend);
        const float lean = next(-40, 40);
        for (const BatchVertex& v :
             {BatchVertex{x0 + lean, y0, r, g, b, a, 0, 0}, BatchVertex{x1 + lean, y0, r, g, b, a, 1, 0},
              BatchVertex{x1, y1, r, g, b, a, 1, 1}, BatchVertex{x0, y1, r, g, b, a, 0, 1}})
          batch.AddVertex(v);
        for (int i : {0, 1, 2, 0, 2, 3}) batch.AddIndex(i);
      } else {
        // A flat polygon, or a triangle shaded from corner to corner.
        batch.Open(nullptr, blend);
        if (pick(4) > 0) {
          for (const BatchVertex& v :
               {BatchVertex{x0, y0, r, g, b, a, 0, 0}, BatchVertex{x1, y0 + 2, r, g, b, a, 0, 0},
                BatchVertex{x1 - 5, y1, r, g, b, a, 0, 0}, BatchVertex{x0 + 7, y1, r, g, b, a, 0, 0}})
            batch.AddVertex(v);
          batch.AddFan(4);
        } else {
          batch.AddVertex({x0, y0, r, g, b, a, 0, 0});
          batch.AddVertex({x1, y0 + 9, g, b, r, 255, 0, 0});
          batch.AddVertex({x0 + 30, y1, b, r, g, a, 0, 0});
          for (int i : {0, 1, 2}) batch.AddIndex(i);
        }
      }
      rasterizer.Draw(batch);
    }
    rasterizer.Finish();
  }

  uint32_t seed_;
  Texture mixed_, opaque_;
};

TEST(SoftwareRasterizerTest, AHeldFrameShowsExactlyWhatDrawingAtOnceShows) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "frame " << seed);
    RandomFrame frame(seed);
    const std::vector<uint32_t> atOnce = frame.Draw(false), held = frame.Draw(true);
    const auto [a, b] = std::mismatch(atOnce.begin(), atOnce.end(), held.begin());
    if (a != atOnce.end()) {
      const long at = a - atOnce.begin();
      ADD_FAILURE() << "pixel (" << at % RandomFrame::kWidth << ", " << at / RandomFrame::kWidth << "): " << std::hex
                    << *b << " instead of " << *a;
    }
  }
}

TEST(SoftwareRasterizerTest, AHeldFrameWaitsUntilItIsFinished) {
  std::vector<uint32_t> pixels(kW * kH, kBackground);
  SoftwareRasterizer rasterizer;
  rasterizer.SetTarget(pixels.data(), kW, kH, kW);
  rasterizer.SetHeld(true);
  rasterizer.Fill({0, 0, kW, kH}, 0xFF00FF00u);
  DrawBatch batch;
  batch.Open(nullptr, BlendMode::Alpha);
  for (const BatchVertex& v : {BatchVertex{2, 2, 255, 0, 0, 255, 0, 0}, BatchVertex{20, 2, 255, 0, 0, 255, 0, 0},
                               BatchVertex{20, 20, 255, 0, 0, 255, 0, 0}, BatchVertex{2, 20, 255, 0, 0, 255, 0, 0}})
    batch.AddVertex(v);
  batch.AddFan(4);
  rasterizer.Draw(batch);
  EXPECT_EQ(rasterizer.waiting(), 2u);
  EXPECT_EQ(pixels[0], kBackground);
  rasterizer.Finish();
  EXPECT_EQ(rasterizer.waiting(), 0u);
  EXPECT_EQ(pixels[0], 0xFF00FF00u);           // the fill where nothing covers it
  EXPECT_EQ(pixels[5 * kW + 5], 0xFFFF0000u);  // the square over it
  rasterizer.SetHeld(false);                   // drawn at once again
  rasterizer.Fill({0, 0, 1, 1}, 0xFF0000FFu);
  EXPECT_EQ(pixels[0], 0xFF0000FFu);
}

}  // namespace
}  // namespace engine
