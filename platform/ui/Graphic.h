#pragma once
// The base of everything drawn on a canvas (images, texts): a colour, whether pointers hit it, and the
// tint that selectables put on it for their state (pressed, disabled). The colour drawn is
// colour x tint, with the alpha of the canvas groups above multiplied in.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class Renderer;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  virtual void setColor(Color c) { color_ = c; }
  /// Whether pointers can hit this graphic (an invisible one with alpha 0 still can).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool value) { raycastTarget_ = value; }

  /// The multiplier a selectable or toggle sets for its state (white unless set).
  Color tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }

  RectTransform* rectTransform() const;
  /// The canvas this graphic is drawn on (the nearest one above), or null.
  Canvas* canvas() const;

  /// Whether a screen point lies on the graphic (inside its rectangle).
  virtual bool Raycast(Vector2 screenPoint) const;
  /// The size the graphic would like along an axis (0 horizontal, 1 vertical) for layout groups and
  /// size fitters; negative when it has no preference.
  virtual float PreferredSize(int /*axis*/) const { return -1.0f; }
  /// Draws the graphic's rectangle (rect()) in `color`; the renderer is already in the element's
  /// local space (y up) and clipped to its masks.
  virtual void Draw(Renderer& renderer, Color color) const;

  template <class V>
  void Fields(V& v) {
    v("color", color_);
    v("raycastTarget", raycastTarget_);
  }

 protected:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  Color tint_ = Color::white();
};

}  // namespace engine
