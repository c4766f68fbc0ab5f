#pragma once
// A sprite: a rectangle of an image (all of it unless sliced from a sheet), its pivot and how
// many image pixels make one world unit.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace engine {

class Sprite {
 public:
  /// A sprite of a part of an image (pixels, origin at the image's top-left). The rectangle is
  /// clipped to the image; null when the image is missing or nothing of it is left.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Image> image, Rect pixelRect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  /// A sprite of a whole image.
  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<Image> image, float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Image>& image() const { return image_; }
  /// The part of the image, in pixels from its top-left.
  Rect rect() const { return rect_; }
  /// The pivot as a fraction of the rectangle from its bottom-left (0.5, 0.5 is the centre).
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// The size in world units.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  /// Texture coordinates of the rectangle (v grows downward in the image).
  UvRect uv() const;
  /// The border a sliced interface image keeps at its size (left, bottom, right, top, in pixels of the
  /// picture) and how many of the picture's pixels make one interface unit; from the picture's
  /// ".sprite.json" beside it (scripts/build-art.py writes them).
  const std::array<float, 4>& border() const { return border_; }
  void setBorder(const std::array<float, 4>& border) { border_ = border; }
  float uiPixelsPerUnit() const { return uiPixelsPerUnit_; }
  void setUiPixelsPerUnit(float value) { uiPixelsPerUnit_ = value > 0.0f ? value : 1.0f; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  std::shared_ptr<Image> image_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  std::array<float, 4> border_{0, 0, 0, 0};
  float uiPixelsPerUnit_ = 1.0f;
  std::string name_;
};

}  // namespace engine
