#pragma once
// Helpers for screenshot tests: compare a pixel of the last frame with a colour; a picture whose
// parts are told apart by colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine::testing {

inline ::testing::AssertionResult PixelIs(Renderer& r, int x, int y, Color expected, int tolerance = 3) {
  Renderer::Pixel p = r.ReadPixel(x, y);
  auto near = [&](uint8_t got, float want) {
    return std::abs(got - static_cast<int>(want * 255.0f + 0.5f)) <= tolerance;
  };
  if (near(p.r, expected.r) && near(p.g, expected.g) && near(p.b, expected.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << "," << int(p.g) << ","
                                       << int(p.b) << " not " << int(expected.r * 255) << "," << int(expected.g * 255)
                                       << "," << int(expected.b * 255);
}

/// 16 x 16 pixels in quarters: red, green on top, blue, white below. (The software renderer draws a
/// triangle's image up to a texel short of its far edges: a picture of a few texels would not show
/// its layout there.)
inline std::shared_ptr<Image> Quarters() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool right = x >= 8, bottom = y >= 8;
      const uint8_t white = right && bottom ? 255 : 0;
      px.insert(px.end(), {static_cast<uint8_t>(!right && !bottom ? 255 : white),
                           static_cast<uint8_t>(right && !bottom ? 255 : white),
                           static_cast<uint8_t>(!right && bottom ? 255 : white), 255});
    }
  }
  return Image::FromRgba(16, 16, px);
}

}  // namespace engine::testing
