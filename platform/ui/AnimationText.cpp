/*
 * One coroutine steps through the sprites; enabling restarts it at the first frame of its
 * direction, and disabling stops it with the last frame still shown.
 */
#include "platform/ui/AnimationText.h"

#include "platform/core/GameObject.h"

namespace engine {

void AnimationText::Enable() {
  if (routine_) StopCoroutine(routine_);
  routine_ = StartCoroutine(Play());
}

void AnimationText::Disable() {
  if (routine_) StopCoroutine(routine_);
  routine_ = Coroutine();
}

void AnimationText::OnValidate() {
  if (!autoName) return;
  if (img) Name = img->gameObject()->name();
  Tooltip = kTooltip;
}

void AnimationText::Show(int index) {
  frame_ = index;
  if (img) img->setSpritePath(sprites[static_cast<size_t>(index)]);
}

Routine AnimationText::Play() {
  // An empty list gives -1 and ends the routine before Show can index it.
  const int last = static_cast<int>(sprites.size()) - 1;
  if (last < 0) co_return;
  int index = reverse ? last : 0;
  for (;;) {
    Show(index);
    co_await Seconds(await);
    bool wrapped = false;
    if (reverse) {
      // With three sprites, 0 steps to -1 and wraps to 2.
      if (--index < 0) {
        index = last;
        wrapped = true;
      }
    } else if (++index > last) {
      index = 0;
      wrapped = true;
    }
    if (wrapped && newLoopAwait > 0) co_await Seconds(newLoopAwait);
  }
}

}  // namespace engine
