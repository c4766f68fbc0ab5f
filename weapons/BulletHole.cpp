/*
 * Shows a bullet hole and fades it by lowering its alpha. Awake keeps the renderer's colour,
 * OnEnable restores it and starts Fade, and OnDisable stops the coroutine so an old fade cannot
 * dim the next showing.
 */
#include "weapons/BulletHole.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Brawler::Weapons {

void BulletHole::Awake() {
  rend = GetComponent<engine::SpriteRenderer>();
  if (rend) startColor = rend->color();
}

void BulletHole::OnEnable() {
  engine::SpriteRenderer* r = rend.get();
  if (!r) return;
  if (!spr.empty()) r->setSpriteName(spr[std::uniform_int_distribution<size_t>(0, spr.size() - 1)(rng_)]);
  r->setColor(startColor);
  transform()->setLocalRotation(std::uniform_real_distribution<float>(0.0f, 360.0f)(rng_));
  StartCoroutine(Fade());
}

void BulletHole::OnDisable() { StopAllCoroutines(); }

engine::Routine BulletHole::Fade() {
  co_await engine::Seconds(delay);
  float fade = 0;
  while (fade < 1) {
    co_await engine::NextFrame();
    fade = fadeTime > 0 ? std::min(1.0f, fade + engine::Time::deltaTime() / fadeTime) : 1.0f;
    if (engine::SpriteRenderer* r = rend.get()) {
      engine::Color c = startColor;
      // The fade is subtracted, not multiplied: a start alpha of 0.5 reaches 0 when fade is 0.5,
      // halfway through fadeTime.
      c.a = std::max(0.0f, startColor.a - fade);
      r->setColor(c);
    }
  }
}

}  // namespace Brawler::Weapons
