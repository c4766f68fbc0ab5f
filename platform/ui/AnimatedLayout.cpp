/*
 * Starts tweens on the element's own components and keeps their handles, so that they can be
 * queried and cancelled together. The movement, size, scale and colour calls pass their tween
 * through Track, which applies the shared ease and clock and stores it in running_. An element
 * lacking the needed component gets an empty Tween back.
 */
#include "platform/ui/AnimatedLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"

namespace engine {

RectTransform* AnimatedLayout::rectTransform() const { return RectTransform::Of(transform()); }
Graphic* AnimatedLayout::graphic() const { return GetComponent<Graphic>(); }
CanvasGroup* AnimatedLayout::group() const { return GetComponent<CanvasGroup>(); }

Tween AnimatedLayout::Track(Tween t) {
  // Finished tweens are dropped only here, so the list may hold inactive ones until the next
  // start; IsAnimating therefore tests each.
  std::erase_if(running_, [](const Tween& r) { return !r.IsActive(); });
  t.SetEase(ease).SetUnscaledTime(unscaledTime);
  if (t.valid()) running_.push_back(t);
  return t;
}

Tween AnimatedLayout::MoveTo(Vector2 p, float d) {
  RectTransform* rt = rectTransform();
  return rt ? Track(Tweens::AnchorPos(rt, p, d)) : Tween{};
}
Tween AnimatedLayout::MoveXTo(float x, float d) {
  RectTransform* rt = rectTransform();
  return rt ? Track(Tweens::AnchorPosX(rt, x, d)) : Tween{};
}
Tween AnimatedLayout::MoveYTo(float y, float d) {
  RectTransform* rt = rectTransform();
  return rt ? Track(Tweens::AnchorPosY(rt, y, d)) : Tween{};
}
Tween AnimatedLayout::SizeTo(Vector2 s, float d) {
  RectTransform* rt = rectTransform();
  return rt ? Track(Tweens::Size(rt, s, d)) : Tween{};
}
Tween AnimatedLayout::ScaleTo(Vector2 s, float d) { return Track(Tweens::Scale(transform(), s, d)); }

// A graphic takes precedence over a canvas group, which receives only the colour's alpha.
Tween AnimatedLayout::ColorTo(Color c, float d) {
  if (Graphic* g = graphic()) return Track(Tweens::Color(g, c, d));
  if (CanvasGroup* cg = group()) return Track(Tweens::Fade(cg, c.a, d));
  return Tween{};
}

Tween AnimatedLayout::AlphaTo(float a, float d) {
  if (Graphic* g = graphic()) return Track(Tweens::Fade(g, a, d));
  if (CanvasGroup* cg = group()) return Track(Tweens::Fade(cg, a, d));
  return Tween{};
}

Color AnimatedLayout::color() const {
  if (const Graphic* g = graphic()) return g->color();
  if (const CanvasGroup* cg = group()) return Color::white().WithAlpha(cg->alpha);
  return Color::white();
}

void AnimatedLayout::setColor(Color c) {
  if (Graphic* g = graphic())
    g->setColor(c);
  else if (CanvasGroup* cg = group())
    cg->alpha = Mathf::Clamp01(c.a);
}

// Goes through the current colour so that a graphic keeps its red, green and blue; 1.5 becomes 1.
void AnimatedLayout::setAlpha(float a) { setColor(color().WithAlpha(Mathf::Clamp01(a))); }

bool AnimatedLayout::IsAnimating() const {
  return std::any_of(running_.begin(), running_.end(), [](const Tween& t) { return t.IsActive(); });
}

void AnimatedLayout::CancelAnimations(bool complete) {
  // The list is emptied before any Kill, so an animation started from a completion action during
  // the loop joins running_ without disturbing the iteration.
  auto running = std::move(running_);
  running_.clear();
  for (Tween& t : running) t.Kill(complete);
}

}  // namespace engine
