/*
 * Cuts a sprite's rectangle to its image and turns that rectangle into texture coordinates as
 * fractions of the image's size.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Image> image, Rect pixelRect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!image) return nullptr;
  // The edges are clamped, not the width: x = -10 with width 30 leaves 0 to 20. The pivot then
  // applies to the cut rectangle.
  float x0 = std::clamp(pixelRect.x, 0.0f, static_cast<float>(image->width()));
  float y0 = std::clamp(pixelRect.y, 0.0f, static_cast<float>(image->height()));
  float x1 = std::clamp(pixelRect.xMax(), 0.0f, static_cast<float>(image->width()));
  float y1 = std::clamp(pixelRect.yMax(), 0.0f, static_cast<float>(image->height()));
  if (x1 <= x0 || y1 <= y0) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->image_ = std::move(image);
  sprite->rect_ = Rect(x0, y0, x1 - x0, y1 - y0);
  sprite->pivot_ = pivot;
  // size() divides by this, so zero, a negative value or NaN falls back to 100.
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<Image> image, float pixelsPerUnit) {
  if (!image) return nullptr;
  Rect all(0, 0, static_cast<float>(image->width()), static_cast<float>(image->height()));
  return Create(std::move(image), all, {0.5f, 0.5f}, pixelsPerUnit);
}

UvRect Sprite::uv() const {
  float w = static_cast<float>(image_->width()), h = static_cast<float>(image_->height());
  // In an image 200 wide, pixels 50 to 100 give u from 0.25 to 0.5.
  return {rect_.x / w, rect_.y / h, rect_.xMax() / w, rect_.yMax() / h};
}

}  // namespace engine
