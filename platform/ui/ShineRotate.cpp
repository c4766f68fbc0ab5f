/*
 * Turns the shine from a single coroutine that ends once the banner is hidden; enabling stops any
 * earlier one, so turns never add up.
 */
#include "platform/ui/ShineRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

void ShineRotate::OnEnable() {
  StopAllCoroutines();
  StartCoroutine(Turn());
}

Routine ShineRotate::Turn() {
  while (banner && banner->gameObject()->activeInHierarchy() && banner->enabled()) {
    if (shine) shine->Rotate(shineSpeed * Time::fixedDeltaTime());
    co_await NextFixedStep();
  }
}

}  // namespace engine
