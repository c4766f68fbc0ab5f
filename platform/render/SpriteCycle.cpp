#include "platform/render/SpriteCycle.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {
float SpriteWidth(SpriteRenderer& r) { return r.localBounds().width; }
}  // namespace

void SpriteCycle::setPosition(float v) {
  const float scaleX = transform()->localScale().x;
  mPosition = scaleX > 0 ? v / scaleX : v;
  totalWidth = 0;
  float x = 0;
  for (const auto& r : spriteRenderers) {
    if (!r || !r->sprite()) continue;
    r->transform()->setLocalPosition({x, 0});
    const float w = SpriteWidth(*r);
    x += w;
    totalWidth += w;
  }
  if (totalWidth <= 0) return;
  const float m = std::fmod(mPosition, totalWidth);
  for (const auto& r : spriteRenderers) {
    if (!r || !r->sprite()) continue;
    float local = r->transform()->localPosition().x + m;
    if (local <= -SpriteWidth(*r))
      local += totalWidth;
    else if (local > totalWidth)
      local -= totalWidth;
    r->transform()->setLocalPosition({local - offset * totalWidth, r->transform()->localPosition().y});
  }
}

void SpriteCycleParallax::Awake() { spriteCicle = gameObject()->GetComponent<SpriteCycle>(); }

void SpriteCycleParallax::Start() {
  if (target) return;
  if (Camera* cam = Camera::main()) target = cam->transform();
}

void SpriteCycleParallax::Update() {
  if (!target || !spriteCicle) return;
  const Vector2 followed = target->position();
  spriteCicle->setPosition(followed.x * factor.x);
  transform()->setLocalPosition({transform()->localPosition().x, followed.y * factor.y});
}

}  // namespace engine
