#pragma once

// The fighters and objects a blast reaches: bombs and exploding projectiles ask the same question.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "fighters/IDamageable.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace Brawler::Weapons {

/// Fills `victims` with the distinct damageables owning the colliders of `layerMask` inside the blast
/// circle (the collider's radius at its scale, or a unit circle at `fallback` when there is none).
/// `scratch` is the caller's reused overlap buffer; `ownerOf` names the damageable of a collider.
template <class OwnerOf>
void GatherBlastVictims(const engine::CircleCollider2D* blast, engine::Transform& fallback, int layerMask,
                        std::span<engine::Collider2D*> scratch, OwnerOf ownerOf,
                        std::vector<HealthSystem::IDamageable*>& victims) {
  const engine::Vector2 at = blast ? blast->transform()->position() : fallback.position();
  const engine::Vector2 scale = blast ? blast->transform()->lossyScale() : engine::Vector2{1, 1};
  const float radius = (blast ? blast->radius() : 1.0f) * std::max(std::abs(scale.x), std::abs(scale.y));
  std::fill(scratch.begin(), scratch.end(), nullptr);
  const int found = engine::Physics2D::OverlapCircleNonAlloc(at, radius, scratch, layerMask);
  victims.clear();
  for (int i = 0; i < found && i < static_cast<int>(scratch.size()); ++i) {
    engine::Collider2D* c = scratch[static_cast<size_t>(i)];
    HealthSystem::IDamageable* d = c ? ownerOf(*c) : nullptr;
    if (d && std::find(victims.begin(), victims.end(), d) == victims.end()) victims.push_back(d);
  }
}

}  // namespace Brawler::Weapons
