#pragma once
// An animated layout element: the face that screens use to animate one element — its anchored
// position, size, scale and colour (its graphic's, or its canvas group's alpha) — over a duration,
// with an optional delay (Tween::SetDelay) and a completion action (Tween::OnComplete). It knows
// whether it is animating and cancels its animations. By default it runs on unscaled time, so menus
// move while the game is paused, and eases with `ease`.
//
//   element->ScaleTo(1.0f, 0.3f).OnComplete([this] { opened = true; });
//   element->CancelAnimations();
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class AnimatedLayout : public Component {
 public:
  Ease ease = Ease::Linear;
  bool unscaledTime = true;

  Tween MoveTo(Vector2 anchoredPosition, float duration);
  /// One coordinate of the anchored position (the other is kept).
  Tween MoveXTo(float x, float duration);
  Tween MoveYTo(float y, float duration);
  Tween SizeTo(Vector2 size, float duration);
  Tween ScaleTo(Vector2 scale, float duration);
  Tween ScaleTo(float scale, float duration) { return ScaleTo(Vector2{scale, scale}, duration); }
  /// The colour of the element's graphic (with a canvas group and no graphic: only its alpha).
  Tween ColorTo(Color color, float duration);
  Tween AlphaTo(float alpha, float duration);

  /// The element's colour now (white when it has nothing coloured), and setting it at once.
  Color color() const;
  void setColor(Color c);
  void setAlpha(float alpha);

  bool IsAnimating() const;
  /// Stops every animation this element started; with `complete` they end at their targets first.
  void CancelAnimations(bool complete = false);

  RectTransform* rectTransform() const;

  template <class V>
  void Fields(V& v) {
    v("ease", ease);
    v("unscaledTime", unscaledTime);
  }

 private:
  Tween Track(Tween t);
  Graphic* graphic() const;
  CanvasGroup* group() const;
  std::vector<Tween> running_;
};

}  // namespace engine
