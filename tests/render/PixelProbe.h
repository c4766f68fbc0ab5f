#pragma once
// Helpers for screenshot tests: compare a pixel of the last frame with a colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Renderer.h"

namespace engine::testing {

inline ::testing::AssertionResult PixelIs(Renderer& r, int x, int y, Color expected, int tolerance = 3) {
  Renderer::Pixel p = r.ReadPixel(x, y);
  auto near = [&](uint8_t got, float want) { return std::abs(got - static_cast<int>(want * 255.0f + 0.5f)) <= tolerance; };
  if (near(p.r, expected.r) && near(p.g, expected.g) && near(p.b, expected.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << "," << int(p.g) << ","
                                       << int(p.b) << " not " << int(expected.r * 255) << "," << int(expected.g * 255)
                                       << "," << int(expected.b * 255);
}

}  // namespace engine::testing
