#include "platform/render/SpriteCycle.h"

#include <cmath>
#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {
float SpriteWidth(SpriteRenderer& r) { return r.localBounds().width; }
}  // namespace

bool SpriteCycle::RowHolds() const {
  if (!laidOut_ || laid_.size() != spriteRenderers.size()) return false;
  for (std::size_t i = 0; i < laid_.size(); ++i) {
    const SpriteRenderer* r = spriteRenderers[i].get();
    if (r != laid_[i].renderer || (r && r->localBoundsChanges() != laid_[i].changes)) return false;
  }
  return true;
}

void SpriteCycle::LayOutRow() {
  places_.clear();
  laid_.clear();
  laidWidth_ = 0;
  for (const auto& ref : spriteRenderers) {
    SpriteRenderer* r = ref.get();
    // A picture is loaded (or found missing) as the rectangle is measured, and set again only with a
    // new count of changes: whether a sprite is drawn stays with the count.
    const bool drawn = r && r->sprite();
    laid_.push_back({r, r ? r->localBoundsChanges() : 0});
    if (!drawn) continue;
    const float w = SpriteWidth(*r);
    places_.push_back({r, laidWidth_, w});
    laidWidth_ += w;
  }
  laidOut_ = true;
}

void SpriteCycle::setPosition(float v) {
  const float scaleX = transform()->localScale().x;
  mPosition = scaleX > 0 ? v / scaleX : v;
  // The row laid side by side from 0, then moved along by the position and wrapped: each sprite's
  // place worked out first and written once.
  if (!RowHolds()) LayOutRow();
  totalWidth = laidWidth_;
  if (totalWidth <= 0) {
    for (const Place& p : places_) p.renderer->transform()->setLocalPosition({p.x, 0});
    return;
  }
  const float m = std::fmod(mPosition, totalWidth);
  for (const Place& p : places_) {
    float local = p.x + m;
    if (local <= -p.width)
      local += totalWidth;
    else if (local > totalWidth)
      local -= totalWidth;
    p.renderer->transform()->setLocalPosition({local - offset * totalWidth, 0});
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
