#pragma once
// Draws a sprite image or a coloured procedural shape (rectangle, rounded rectangle, circle,
// capsule, convex polygon) at its object's transform, in a sorting layer and order.
//
// Shapes are `size` world units across (before the transform's scale), centred on the object.
// An image is drawn at its natural size (pixels / pixels per unit) around its pivot, or, in the
// tiled mode, repeated over `size`. The flips mirror the drawing about the object's origin.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/JsonField.h"
#include "platform/core/Transform.h"
#include "platform/render/AnimationTarget.h"
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace engine {

enum class SpriteShape { Image = 0, Rectangle = 1, RoundedRectangle = 2, Circle = 3, Capsule = 4, Polygon = 5 };
enum class SpriteDrawMode { Simple = 0, Tiled = 1 };

template <>
struct EnumText<SpriteShape> {
  static constexpr std::array<const char*, 6> names = {"Image",  "Rectangle", "RoundedRectangle",
                                                       "Circle", "Capsule",   "Polygon"};
};
template <>
struct EnumText<SpriteDrawMode> {
  static constexpr std::array<const char*, 2> names = {"Simple", "Tiled"};
};

class SpriteRenderer : public Drawable, public AnimationTarget {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpriteShape shape, Vector2 size = {1, 1}, Color color = Color::white())
      : shape_(shape), color_(color), size_(size) {}

  SpriteShape shape() const { return shape_; }
  void setShape(SpriteShape s) {
    shape_ = s;
    ForgetLocalBounds();
  }
  /// The sprite (loaded from `spriteName` under the assets folder on first use).
  std::shared_ptr<Sprite> sprite();
  /// Shows an image sprite (null: nothing is drawn in the image shape).
  void setSprite(std::shared_ptr<Sprite> sprite);
  /// Shows the sprite of a PNG under the assets folder ("sprites/gun.png").
  void setSpriteName(const std::string& assetPath);
  const std::string& spriteName() const { return spriteName_; }

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }
  Vector2 size() const { return size_; }
  void setSize(Vector2 s) {
    size_ = s;
    ForgetLocalBounds();
  }
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float r) { cornerRadius_ = r; }
  /// Corners of the polygon shape, in local units, around the object's origin.
  const std::vector<Vector2>& points() const { return points_; }
  void setPoints(std::vector<Vector2> p) {
    points_ = std::move(p);
    ForgetLocalBounds();
  }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void setDrawMode(SpriteDrawMode m) {
    drawMode_ = m;
    ForgetLocalBounds();
  }

  /// The drawn rectangle in local units (before the transform): kept until the shape, sprite, size,
  /// points or draw mode is set again (the camera asks for a fighter's pictures every frame).
  Rect localBounds() {
    if (!localKnown_) {
      local_ = MeasureLocalBounds();
      localKnown_ = true;
    }
    return local_;
  }
  /// Grows whenever what localBounds() measures is set again: with the transform's counts of
  /// changes, a box kept from bounds() is known to be the same while it stays.
  unsigned long localBoundsChanges() const { return localChanges_; }
  /// The world-space box around what is drawn.
  Rect bounds();
  /// The box around a local rectangle under a world matrix, as bounds() makes it (for a caller that
  /// holds the picture's transform already).
  static Rect BoundsUnder(const Rect& local, const Matrix2D& m) {
    // The box of the four corners, each at (a x + c y + tx, b x + d y + ty): rounding keeps the order
    // of sums, so the least corner is the sum of the least terms, the same floats the corners give.
    const float x0 = local.x, x1 = local.xMax(), y0 = local.y, y1 = local.yMax();
    const float ax0 = m.a * x0, ax1 = m.a * x1, cy0 = m.c * y0, cy1 = m.c * y1;
    const float bx0 = m.b * x0, bx1 = m.b * x1, dy0 = m.d * y0, dy1 = m.d * y1;
    const float loX = std::min(ax0, ax1) + std::min(cy0, cy1) + m.tx,
                loY = std::min(bx0, bx1) + std::min(dy0, dy1) + m.ty;
    const float hiX = std::max(ax0, ax1) + std::max(cy0, cy1) + m.tx,
                hiY = std::max(bx0, bx1) + std::max(dy0, dy1) + m.ty;
    return Rect(loX, loY, hiX - loX, hiY - loY);
  }

  void Draw(Renderer& r) override;
  /// Draws a procedural shape (not Image) of `size` centred on the origin of the renderer's space.
  static void DrawShape(Renderer& r, SpriteShape shape, Vector2 size, Color color, float cornerRadius,
                        const std::vector<Vector2>& points);

  bool SetAnimatedFloat(std::string_view property, float value) override;
  std::optional<float> GetAnimatedFloat(std::string_view property) const override;
  bool SetAnimatedText(std::string_view property, const std::string& value) override;
  std::optional<std::string> GetAnimatedText(std::string_view property) const override;

  template <class V>
  void Fields(V& v) {
    ForgetLocalBounds();  // a reader may write any of them
    Drawable::Fields(v);
    v("shape", shape_);
    v("sprite", spriteName_);
    v("pixelsPerUnit", pixelsPerUnit_);
    v("color", color_);
    v("flipX", flipX_);
    v("flipY", flipY_);
    v("size", size_);
    v("cornerRadius", cornerRadius_);
    v("points", points_);
    v("drawMode", drawMode_);
  }

 private:
  /// The sprite as sprite() gives it, without a shared copy.
  const Sprite* loadedSprite();

  SpriteShape shape_ = SpriteShape::Image;
  std::string spriteName_;
  float pixelsPerUnit_ = 100.0f;
  std::shared_ptr<Sprite> sprite_;
  std::string loadedName_;  // the name sprite_ was loaded from
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
  Vector2 size_{1.0f, 1.0f};
  float cornerRadius_ = 0.1f;
  std::vector<Vector2> points_;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Rect MeasureLocalBounds();
  void ForgetLocalBounds() {
    localKnown_ = false;
    ++localChanges_;
  }
  Rect local_{};
  bool localKnown_ = false;
  unsigned long localChanges_ = 0;
};

}  // namespace engine
