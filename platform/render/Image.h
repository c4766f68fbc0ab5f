#pragma once
// Pictures in memory: decoded from a PNG (or any format SDL2_image reads) or made from pixels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct SDL_Surface;

namespace engine {

/// A pixel's colour in bytes.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// A picture decoded from a PNG (or made from pixels), kept in memory; the renderer uploads it
/// as a texture the first time it is drawn and frees the texture once the image is gone.
class Image {
 public:
  /// Loads a PNG (or any format SDL2_image reads) from a full path; null with a log line on failure.
  static std::shared_ptr<Image> Load(const std::string& path);
  /// An image from straight RGBA bytes (width * height * 4); null when the sizes do not fit.
  static std::shared_ptr<Image> FromRgba(int width, int height, std::span<const uint8_t> rgba);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixels, RGBA32 (r, g, b, a bytes in memory).
  SDL_Surface* surface() const { return surface_; }
  const std::string& path() const { return path_; }
  /// One pixel (transparent black outside the image).
  Rgba8 PixelAt(int x, int y) const;

 private:
  Image() = default;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::string path_;
};

}  // namespace engine
