/*
 * Timed routines for two components: one steps a renderer through sprite names, the other switches
 * its object off after a delay.
 */
#include "platform/render/SpriteAnimation.h"

#include "platform/core/GameObject.h"

namespace engine {

void SpriteAnimation::Awake() { rend = gameObject()->GetComponent<SpriteRenderer>(); }

void SpriteAnimation::OnEnable() { StartCoroutine(Play()); }

Routine SpriteAnimation::Play() {
  for (;;) {
    for (const std::string& sprite : sprites) {
      if (rend && rend->enabled()) rend->setSpriteName(sprite);
      co_await Seconds(frameTime);
    }
    // With an empty list the inner loop never waits, so without this exit the outer loop would
    // spin forever.
    if (sprites.empty() || !rend || !rend->enabled()) co_return;
  }
}

void LifeTime::OnEnable() { routine_ = StartCoroutine(Wait()); }

void LifeTime::OnDisable() {
  if (routine_) StopCoroutine(routine_);
  routine_ = Coroutine();
}

Routine LifeTime::Wait() {
  co_await Seconds(lifeTime);
  gameObject()->SetActive(false);
}

}  // namespace engine
