/*
 * Helpers that switch objects on or off, set their scale at once or after a delay, and run actions
 * as timed coroutines. Null objects and empty actions are skipped. A delayed scaling runs on a
 * component added to the target object itself.
 */
#include "foundation/Extensions.h"

#include "platform/core/Transform.h"

namespace Brawler::Extensions {

void Activate(engine::GameObject* object) {
  if (object && !object->activeInHierarchy()) object->SetActive(true);
}

void Deactivate(engine::GameObject* object) {
  if (object && object->activeInHierarchy()) object->SetActive(false);
}

bool IsAnimationPlaying(const engine::Animator* animator, int layerIndex, float ComparisonValue) {
  return animator && animator->GetCurrentAnimatorStateInfo(layerIndex).normalizedTime < ComparisonValue;
}

void Activation(engine::GameObject* object, engine::Vector2 scale) {
  if (object) object->transform()->setLocalScale(scale);
}

engine::Routine HiderHost::ScaleLater(engine::Vector2 scale, float wait) {
  co_await engine::Seconds(wait);
  transform()->setLocalScale(scale);
}

void Hider(engine::GameObject* object, engine::Vector2 scale, float wait) {
  if (!object) return;
  // Each call adds its own host, so overlapping calls wait separately and the last to finish
  // decides the scale.
  HiderHost* host = object->AddComponent<HiderHost>();
  host->StartCoroutine(host->ScaleLater(scale, wait));
}

// The parameters are taken by value so that the coroutine holds its own copies through the wait.
engine::Routine SomeAction(std::function<void(engine::Vector2)> action, engine::Vector2 value, float time) {
  co_await engine::Seconds(time);
  if (action) action(value);
  co_await engine::NextFrame();
}

engine::Routine SomeAction(std::function<void()> action, float time) {
  co_await engine::Seconds(time);
  if (action) action();
  co_await engine::NextFrame();
}

}  // namespace Brawler::Extensions
