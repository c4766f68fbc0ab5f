#pragma once
// A frame caught off the drawing target. RenderModule::CaptureFrame asks for the next drawn frame to
// be copied into one at its end (before a window shows it); the copy can then be read pixel by
// pixel or turned into an opaque image.
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Image.h"

namespace engine {

class RenderTarget;

class RenderTexture {
 public:
  /// A black texture; sizes below 1 are taken as 1.
  RenderTexture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixels, rows top-down.
  std::span<const Rgba8> pixels() const { return pixels_; }
  /// One pixel (transparent black outside the texture).
  Rgba8 PixelAt(int x, int y) const;
  /// How many frames have been copied in.
  long captures() const { return captures_; }

  /// Copies what a target shows (its size given) into the texture: the part both hold; the rest
  /// turns black. False (nothing changed) when the target cannot be read.
  bool CopyFrom(RenderTarget& target, int targetWidth, int targetHeight);
  /// An opaque picture (alpha 255) of the size given holding the texture's pixels where both
  /// overlap and black elsewhere; null when the size is not positive.
  std::shared_ptr<Image> ToOpaqueImage(int width, int height) const;

 private:
  int width_;
  int height_;
  std::vector<Rgba8> pixels_;
  long captures_ = 0;
};

}  // namespace engine
