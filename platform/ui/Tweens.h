#pragma once
// Making tweens (see Tween.h): each animates one value of one target from where it stands when the
// tween starts to the value given, over `duration` seconds.
//
//   Tweens::Scale(panel, 1.0f, 0.25f).SetEase(Ease::OutBack).SetUnscaledTime();
//   Tweens::Fade(group, 0.0f, 0.5f).SetDelay(2.0f).OnComplete([go] { go->SetActive(false); });
//   Tweens::Kill(panel);   // stops every tween of that target
#include <functional>

#include "platform/core/Math.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiModule.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

class Tweens {
 public:
  /// World position.
  static Tween Move(Transform* t, Vector2 to, float duration);
  static Tween LocalMove(Transform* t, Vector2 to, float duration);
  static Tween AnchorPos(RectTransform* rt, Vector2 to, float duration);
  /// One coordinate of the anchored position, the other kept as it is while the tween runs.
  static Tween AnchorPosX(RectTransform* rt, float to, float duration);
  static Tween AnchorPosY(RectTransform* rt, float to, float duration);
  /// The size (sizeDelta).
  static Tween Size(RectTransform* rt, Vector2 to, float duration);
  static Tween Scale(Transform* t, Vector2 to, float duration);
  static Tween Scale(Transform* t, float to, float duration) { return Scale(t, Vector2{to, to}, duration); }
  /// Local rotation in degrees, turning the plain difference (from 350 to 10 turns back 340 degrees).
  static Tween Rotate(Transform* t, float degrees, float duration);
  static Tween Color(Graphic* g, engine::Color to, float duration);
  /// The alpha of a graphic's colour, or of a canvas group.
  static Tween Fade(Graphic* g, float alpha, float duration);
  static Tween Fade(CanvasGroup* group, float alpha, float duration);
  /// Any float, through a getter and a setter; `target` (may be null) is what Kill finds it by.
  static Tween To(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration);
  static Tween To(const Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                  float duration);

  /// Kills every tween of a target; with `complete` they jump to their end and call their callbacks.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);

 private:
  static TweenRunner& Runner() { return UiModule::Get().tweens(); }
};

}  // namespace engine
