/*
 * Resolves a sprite name to a picture on demand, measures what will be drawn in local units, and
 * draws the image or shape under the object's transform. Changing the name loads nothing; the next
 * call that needs the picture does so through loadedSprite. Setters that affect the measured
 * rectangle call ForgetLocalBounds, which makes localBounds measure again and raises the count
 * that SpriteCycle compares. Animation reaches the fields by property name through the functions
 * at the end.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/RenderModule.h"

namespace engine {

std::shared_ptr<Sprite> SpriteRenderer::sprite() {
  loadedSprite();
  return sprite_;
}

const Sprite* SpriteRenderer::loadedSprite() {
  if (spriteName_ != loadedName_) {
    // The name is recorded before the load, so a failed load, or one asked for while there is no
    // current module, leaves sprite_ null and is not tried again until the name changes.
    loadedName_ = spriteName_;
    sprite_ = nullptr;
    if (!spriteName_.empty()) {
      if (RenderModule* module = RenderModule::Current()) sprite_ = module->LoadSprite(spriteName_, pixelsPerUnit_);
    }
  }
  return sprite_.get();
}

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> sprite) {
  ForgetLocalBounds();
  sprite_ = std::move(sprite);
  // Both names are set alike so that loadedSprite sees no change and keeps the given sprite
  // instead of loading over it; null leaves both empty.
  spriteName_ = sprite_ ? sprite_->name() : std::string();
  loadedName_ = spriteName_;
}

void SpriteRenderer::setSpriteName(const std::string& assetPath) {
  ForgetLocalBounds();
  spriteName_ = assetPath;
}

Rect SpriteRenderer::MeasureLocalBounds() {
  if (shape_ == SpriteShape::Polygon) {
    if (points_.empty()) return {};
    Vector2 lo = points_[0], hi = points_[0];
    for (Vector2 p : points_) {
      lo = Vector2::Min(lo, p);
      hi = Vector2::Max(hi, p);
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
  if (shape_ == SpriteShape::Image && drawMode_ == SpriteDrawMode::Simple) {
    const Sprite* s = loadedSprite();
    if (!s) return {};
    Vector2 size = s->size(), pivot = s->pivot();
    // The pivot is a fraction of the size and lands on the object's origin: a 2 by 1 sprite with
    // pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 1.
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  }
  return Rect(-size_.x / 2, -size_.y / 2, size_.x, size_.y);
}

Rect SpriteRenderer::bounds() { return BoundsUnder(localBounds(), transform()->localToWorldMatrix()); }

void SpriteRenderer::Draw(Renderer& r) {
  Matrix2D model = transform()->localToWorldMatrix();
  // Multiplied on the right, the mirror acts in local space, before the object's own rotation and
  // scale.
  if (flipX_ || flipY_) model = model * Matrix2D::TRS({}, 0, {flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f});
  Matrix2D world = r.space();
  bool yUp = r.spaceYUp();
  // The caller's space is put back after the switch; a missing sprite only breaks out of the
  // switch, so that case restores it too.
  r.SetSpace(world * model, yUp);
  Color c = color_ * materialColor();
  Rect local = localBounds();
  switch (shape_) {
    case SpriteShape::Image: {
      auto s = sprite();
      if (!s) break;
      UvRect uv = s->uv();
      Vector2 offset = sharedMaterial() ? sharedMaterial()->mainTextureOffset() : Vector2{};
      Vector2 scale = sharedMaterial() ? sharedMaterial()->mainTextureScale() : Vector2::one();
      if (drawMode_ == SpriteDrawMode::Tiled) {
        Vector2 natural = s->size();
        // A sprite 2 units wide tiled over a size_.x of 5 gets a scale of 2.5, so a u range of 0
        // to 1 becomes 0 to 2.5 on one quad. The test avoids dividing by zero.
        if (natural.x > 0 && natural.y > 0) {
          scale = Vector2::Scale(scale, {size_.x / natural.x, size_.y / natural.y});
        }
      }
      if (offset != Vector2{} || scale != Vector2::one()) {
        // Repeats in image coordinates (meant for sprites of whole images); y of the offset goes up.
        uv = {uv.u0 * scale.x + offset.x, uv.v0 * scale.y - offset.y, uv.u1 * scale.x + offset.x,
              uv.v1 * scale.y - offset.y};
      }
      // Visual top-left, top-right, bottom-right, bottom-left in the (y up) local space.
      Vector2 q[4] = {
          {local.x, local.yMax()}, {local.xMax(), local.yMax()}, {local.xMax(), local.y}, {local.x, local.y}};
      r.DrawImageQuad(s->image(), q, uv, c);
      break;
    }
    default:
      DrawShape(r, shape_, size_, c, cornerRadius_, points_);
      break;
  }
  r.SetSpace(world, yUp);
}

void SpriteRenderer::DrawShape(Renderer& r, SpriteShape shape, Vector2 size, Color c, float cornerRadius,
                               const std::vector<Vector2>& points) {
  const Rect local{-size.x / 2, -size.y / 2, size.x, size.y};
  switch (shape) {
    case SpriteShape::Rectangle:
      r.FillRect(local, c);
      break;
    case SpriteShape::RoundedRectangle:
      r.FillRoundedRect(local, cornerRadius, c);
      break;
    case SpriteShape::Circle: {
      // An ellipse when the size is not square: a unit circle scaled by the half sizes.
      const Matrix2D space = r.space();
      const bool yUp = r.spaceYUp();
      r.SetSpace(space * Matrix2D::TRS({}, 0, {size.x / 2, size.y / 2}), yUp);
      r.FillCircle({0, 0}, 1.0f, c);
      r.SetSpace(space, yUp);
      break;
    }
    case SpriteShape::Capsule: {
      // The core segment follows the longer side and the radius is half the shorter: size 3 by 1
      // gives radius 0.5 and ends at x -1 and 1, which is 3 across with the caps. A square size
      // gives a segment of no length, hence a circle.
      bool wide = size.x >= size.y;
      float radius = (wide ? size.y : size.x) / 2;
      float half = std::max(0.0f, (wide ? size.x : size.y) / 2 - radius);
      Vector2 axis = wide ? Vector2(half, 0) : Vector2(0, half);
      r.FillCapsule(-axis, axis, radius, c);
      break;
    }
    case SpriteShape::Polygon:
      r.FillPolygon(points, c);
      break;
    case SpriteShape::Image:
      break;
  }
}

// Sizes go through setSize so that the kept rectangle is measured again; colours and flips are
// written directly because MeasureLocalBounds reads neither. An unknown name changes nothing and
// returns false.
bool SpriteRenderer::SetAnimatedFloat(std::string_view property, float value) {
  if (property == "color.r")
    color_.r = value;
  else if (property == "color.g")
    color_.g = value;
  else if (property == "color.b")
    color_.b = value;
  else if (property == "color.a")
    color_.a = value;
  else if (property == "enabled")
    setEnabled(value > 0.5f);
  else if (property == "flipX")
    flipX_ = value > 0.5f;
  else if (property == "flipY")
    flipY_ = value > 0.5f;
  else if (property == "size.x")
    setSize({value, size_.y});
  else if (property == "size.y")
    setSize({size_.x, value});
  else
    return false;
  return true;
}

std::optional<float> SpriteRenderer::GetAnimatedFloat(std::string_view property) const {
  if (property == "color.r") return color_.r;
  if (property == "color.g") return color_.g;
  if (property == "color.b") return color_.b;
  if (property == "color.a") return color_.a;
  if (property == "enabled") return enabled() ? 1.0f : 0.0f;
  if (property == "flipX") return flipX_ ? 1.0f : 0.0f;
  if (property == "flipY") return flipY_ ? 1.0f : 0.0f;
  if (property == "size.x") return size_.x;
  if (property == "size.y") return size_.y;
  return std::nullopt;
}

bool SpriteRenderer::SetAnimatedText(std::string_view property, const std::string& value) {
  if (property != "sprite") return false;
  setSpriteName(value);
  return true;
}

std::optional<std::string> SpriteRenderer::GetAnimatedText(std::string_view property) const {
  if (property != "sprite") return std::nullopt;
  return spriteName_;
}

}  // namespace engine
