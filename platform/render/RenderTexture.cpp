/*
 * Keeps a CPU copy of a drawn frame at a fixed size chosen on construction. CopyFrom fills it from
 * a target, and the readers crop or pad with black instead of scaling.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/RenderTarget.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Rgba8{0, 0, 0, 255}) {}

Rgba8 RenderTexture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

bool RenderTexture::CopyFrom(RenderTarget& target, int targetWidth, int targetHeight) {
  if (targetWidth <= 0 || targetHeight <= 0) return false;
  // Reading into a separate buffer first leaves pixels_ untouched if the target cannot be read.
  std::vector<Rgba8> frame(static_cast<size_t>(targetWidth) * static_cast<size_t>(targetHeight));
  if (!target.ReadPixels(frame, targetWidth, targetHeight)) return false;
  std::fill(pixels_.begin(), pixels_.end(), Rgba8{0, 0, 0, 255});
  const int w = std::min(width_, targetWidth);
  const int h = std::min(height_, targetHeight);
  for (int y = 0; y < h; ++y) {
    // The row strides differ: with a target 1280 wide and a texture 640 wide, row 2 is read from
    // 2560 and written to 1280.
    const auto from = frame.begin() + static_cast<std::ptrdiff_t>(y) * targetWidth;
    std::copy(from, from + w, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
  ++captures_;
  return true;
}

std::shared_ptr<Image> RenderTexture::ToOpaqueImage(int width, int height) const {
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // PixelAt gives transparent black outside the texture; the alpha forced to 255 below turns
      // that into solid black.
      const Rgba8 p = PixelAt(x, y);
      uint8_t* out = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      out[0] = p.r;
      out[1] = p.g;
      out[2] = p.b;
      out[3] = 255;
    }
  }
  return Image::FromRgba(width, height, rgba);
}

}  // namespace engine
