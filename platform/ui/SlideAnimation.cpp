/*
 * Pairs each rect with its two positions on Awake, then moves all of them from one coroutine.
 * Either move call stops the running slide first, so two slides never pull the rects in opposite
 * directions.
 */
#include "platform/ui/SlideAnimation.h"

#include "platform/core/Time.h"

namespace engine::MenuAnimations {

namespace {
void Step(const Ref<RectTransform>& rt, Vector2 target, float speed) {
  // MoveTowards stops on the target without overshooting, which lets Slide compare positions
  // exactly. At speed 1000 a frame of 0.02 s moves 20 units.
  if (rt) rt->setAnchoredPosition(Vector2::MoveTowards(rt->anchoredPosition(), target, speed * Time::deltaTime()));
}
}  // namespace

void AnimatedRectTransform::MoveToStandingPosition(float speed) { Step(rectTransform, standingPosition, speed); }
void AnimatedRectTransform::MoveToOutSide(float speed) { Step(rectTransform, outSidePosition, speed); }

void SlideAnimation::Awake() {
  for (size_t i = 0; i < rects_.size(); ++i) {
    AnimatedRectTransform a;
    a.rectTransform = rects_[i];
    // A rect without an entry in a position list keeps (0, 0) for that position.
    if (i < standing_.size()) a.standingPosition = standing_[i];
    if (i < outSide_.size()) a.outSidePosition = outSide_[i];
    animatedObjects.push_back(a);
  }
}

void SlideAnimation::MoveInSide() {
  StopAllCoroutines();
  slide_ = StartCoroutine(Slide(true));
}

void SlideAnimation::MoveOutSide() {
  StopAllCoroutines();
  slide_ = StartCoroutine(Slide(false));
}

Routine SlideAnimation::Slide(bool in) {
  for (;;) {
    // Missing rects count as arrived, so they cannot keep the slide running.
    bool arrived = true;
    for (const AnimatedRectTransform& a : animatedObjects)
      if (a.rectTransform && a.rectTransform->anchoredPosition() != (in ? a.standingPosition : a.outSidePosition))
        arrived = false;
    if (arrived) co_return;
    for (AnimatedRectTransform& a : animatedObjects) {
      if (in)
        a.MoveToStandingPosition(speed);
      else
        a.MoveToOutSide(speed);
    }
    co_await NextFrame();
  }
}

}  // namespace engine::MenuAnimations
