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
  // The row laid side by side from 0, then moved along by the position and wrapped: each sprite's
  // place worked out first and written once (the camera moves the row every frame).
  places_.clear();
  totalWidth = 0;
  for (const auto& ref : spriteRenderers) {
    SpriteRenderer* r = ref.get();
    if (!r || !r->sprite()) continue;
    const float w = SpriteWidth(*r);
    places_.push_back({r->transform(), totalWidth, w});
    totalWidth += w;
  }
  if (totalWidth <= 0) {
    for (const Place& p : places_) p.transform->setLocalPosition({p.x, 0});
    return;
  }
  const float m = std::fmod(mPosition, totalWidth);
  for (const Place& p : places_) {
    float local = p.x + m;
    if (local <= -p.width)
      local += totalWidth;
    else if (local > totalWidth)
      local -= totalWidth;
    p.transform->setLocalPosition({local - offset * totalWidth, 0});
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
