#pragma once
// An image of the interface: a sprite (or a plain rectangle of its colour when it has none),
// stretched over the element's rectangle or, with preserveAspect, fitted inside it. A filled image
// shows only a part of itself, `fillAmount` from 0 to 1: a bar growing from one side (horizontal,
// vertical) or a pie sweeping round from an edge (radial 90, 180 or 360 degrees). A sliced image
// keeps its sprite's border (Sprite::border, at the sprite's interface pixels per unit) at its size
// and stretches only the middle: a panel or a button of any size from one small rounded piece.
//
// (Named UiImage because engine::Image is the renderer's picture.)
#include <array>
#include <memory>
#include <string>

#include "platform/core/JsonField.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Sprite;

class UiImage : public Graphic {
 public:
  enum class Type { Simple = 0, Filled = 1, Sliced = 2 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  /// fillOrigin values: Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial90: the corner
  /// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 and Radial360: the edge
  /// 0 bottom, 1 left, 2 top, 3 right.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

  /// The sprite, or null. Setting one by asset path loads it through the render module when drawn.
  std::shared_ptr<Sprite> sprite() const;
  void setSprite(std::shared_ptr<Sprite> sprite);
  /// The asset path of the sprite (as written in data), empty when it was set from code.
  const std::string& spritePath() const { return spritePath_; }
  void setSpritePath(std::string assetPath);

  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool cw) { fillClockwise_ = cw; }
  /// 0..1 (clamped); only a filled image uses it.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool value) { preserveAspect_ = value; }

  /// Sizes the element to the sprite's size in pixels.
  void SetNativeSize();

  float PreferredSize(int axis) const override;
  void Draw(Renderer& renderer, Color color) const override;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", spritePath_);
    v("imageType", type_);  // "type" names the component in data
    v("fillMethod", fillMethod_);
    v("fillOrigin", fillOrigin_);
    v("fillClockwise", fillClockwise_);
    v("fillAmount", fillAmount_);
    v("preserveAspect", preserveAspect_);
  }

 private:
  void DrawSliced(Renderer& renderer, Rect rect, Color color, const Sprite& sprite) const;
  void DrawRadial(Renderer& renderer, Rect rect, Color color, const Sprite* sprite) const;

  mutable std::shared_ptr<Sprite> sprite_;
  mutable std::string loadedPath_;  // the path sprite_ was loaded from
  std::string spritePath_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

template <>
struct EnumText<UiImage::Type> {
  static constexpr std::array<const char*, 3> names = {"Simple", "Filled", "Sliced"};
};

}  // namespace engine
