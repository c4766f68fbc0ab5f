/*
 * Turns requests to animate a value into tweens of the interface module's TweenRunner. The calls
 * on a component go through Make and the two To calls through MakeFree, differing in the getter,
 * setter and mixer they pass. Both helpers hand the runner a function that reads the start value
 * when the tween begins and returns another that writes the mixed value for a given progress.
 * Making a tween therefore leaves the target untouched. Kill, KillAll and IsTweening pass straight
 * on to the same runner.
 */
#include "platform/ui/Tweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// The component goes through a Ref: a tween whose target is freed ends without touching it.
template <class T, class V, class Get, class Set, class Mix>
Tween Make(T* target, V to, float duration, Get get, Set set, Mix mix) {
  // The lambdas below run long after this call has returned, so they keep the Ref and copies of
  // the rest, not the raw pointer.
  Ref<T> ref(target);
  return UiModule::Get().tweens().Add(target, duration, [ref, to, get, set, mix]() -> TweenRunner::Applier {
    T* t = ref.get();
    // The target may have been freed during the delay; an empty Applier is returned instead of
    // reading through it.
    if (!t) return {};
    // Read once and kept: later steps mix from this value and not from the current one, so a
    // change made elsewhere meanwhile is overwritten by the next step.
    const V from = get(*t);
    return [ref, from, to, set, mix](float e) {
      // Looked up again on each step, since the target can be freed between two frames.
      if (T* t2 = ref.get()) set(*t2, mix(from, to, e));
    };
  });
}

// Progress is not clamped, so overshooting curves show: from 0 to 10 at 1.2 gives 12.
float MixFloat(float a, float b, float t) { return a + (b - a) * t; }
Vector2 MixVector(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
Color MixColor(Color a, Color b, float t) {
  // Overshooting curves may push a channel past its range: keep colours valid.
  return {Mathf::Clamp01(MixFloat(a.r, b.r, t)), Mathf::Clamp01(MixFloat(a.g, b.g, t)),
          Mathf::Clamp01(MixFloat(a.b, b.b, t)), Mathf::Clamp01(MixFloat(a.a, b.a, t))};
}

// A value behind two functions; with a target, the tween ends once that object is freed.
template <class V, class Mix>
Tween MakeFree(const Object* target, std::function<V()> get, std::function<void(V)> set, V to, float duration,
               Mix mix) {
  Ref<Object> ref(const_cast<Object*>(target));
  // Tells a tween made without a target from one whose target was freed; the Ref is empty in both
  // cases.
  const bool tracked = target != nullptr;
  return UiModule::Get().tweens().Add(target, duration, [=]() -> TweenRunner::Applier {
    // Calling an empty std::function throws, so a missing getter or setter ends here.
    if ((tracked && !ref) || !get || !set) return {};
    const V from = get();
    return [=](float e) {
      // Without a target nothing here holds the setter back, so what it captures must outlive the
      // tween.
      if (!tracked || ref) set(mix(from, to, e));
    };
  });
}

}  // namespace

Tween Tweens::Move(Transform* t, Vector2 to, float d) {
  return Make(
      t, to, d, [](Transform& x) { return x.position(); }, [](Transform& x, Vector2 v) { x.setPosition(v); },
      MixVector);
}
Tween Tweens::LocalMove(Transform* t, Vector2 to, float d) {
  return Make(
      t, to, d, [](Transform& x) { return x.localPosition(); }, [](Transform& x, Vector2 v) { x.setLocalPosition(v); },
      MixVector);
}
Tween Tweens::AnchorPos(RectTransform* rt, Vector2 to, float d) {
  return Make(
      rt, to, d, [](RectTransform& x) { return x.anchoredPosition(); },
      [](RectTransform& x, Vector2 v) { x.setAnchoredPosition(v); }, MixVector);
}
Tween Tweens::AnchorPosX(RectTransform* rt, float to, float d) {
  return Make(
      rt, to, d, [](RectTransform& x) { return x.anchoredPosition().x; },
      [](RectTransform& x, float v) {
        // The other coordinate is read afresh on each step, so an AnchorPosY tween can run on the
        // same rect at the same time.
        x.setAnchoredPosition({v, x.anchoredPosition().y});
      },
      MixFloat);
}
Tween Tweens::AnchorPosY(RectTransform* rt, float to, float d) {
  return Make(
      rt, to, d, [](RectTransform& x) { return x.anchoredPosition().y; },
      [](RectTransform& x, float v) {
        x.setAnchoredPosition({x.anchoredPosition().x, v});
      },
      MixFloat);
}
Tween Tweens::Size(RectTransform* rt, Vector2 to, float d) {
  return Make(
      rt, to, d, [](RectTransform& x) { return x.sizeDelta(); }, [](RectTransform& x, Vector2 v) { x.setSizeDelta(v); },
      MixVector);
}
Tween Tweens::Scale(Transform* t, Vector2 to, float d) {
  return Make(
      t, to, d, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vector2 v) { x.setLocalScale(v); },
      MixVector);
}
// The angle is mixed as a plain number: from 350 to 10 it passes 180 halfway, while a target of
// 370 turns 20 degrees forward.
Tween Tweens::Rotate(Transform* t, float degrees, float d) {
  return Make(
      t, degrees, d, [](Transform& x) { return x.localRotation(); },
      [](Transform& x, float v) { x.setLocalRotation(v); }, MixFloat);
}
Tween Tweens::Color(Graphic* g, engine::Color to, float d) {
  return Make(
      g, to, d, [](Graphic& x) { return x.color(); }, [](Graphic& x, engine::Color c) { x.setColor(c); }, MixColor);
}
// Writes the whole colour with the current red, green and blue, so a colour set meanwhile keeps
// its hue. A Color tween on the same graphic also writes alpha, and the two would overwrite each
// other.
Tween Tweens::Fade(Graphic* g, float alpha, float d) {
  return Make(
      g, alpha, d, [](Graphic& x) { return x.color().a; },
      [](Graphic& x, float a) { x.setColor(x.color().WithAlpha(Mathf::Clamp01(a))); }, MixFloat);
}
Tween Tweens::Fade(CanvasGroup* group, float alpha, float d) {
  return Make(
      group, alpha, d, [](CanvasGroup& x) { return x.alpha; },
      [](CanvasGroup& x, float a) { x.alpha = Mathf::Clamp01(a); }, MixFloat);
}

Tween Tweens::To(const Object* target, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return MakeFree(target, std::move(get), std::move(set), to, d, MixFloat);
}

Tween Tweens::To(const Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                 float d) {
  return MakeFree(target, std::move(get), std::move(set), to, d, MixVector);
}

int Tweens::Kill(const Object* target, bool complete) { return Runner().Kill(target, complete); }
int Tweens::KillAll(bool complete) { return Runner().KillAll(complete); }
bool Tweens::IsTweening(const Object* target) { return Runner().IsTweening(target); }

}  // namespace engine
