/*
 * Splits each valid hit between defence and health, and lists the body parts whose references
 * still hold.
 */
#include "weapons/DefensibleShield.h"

#include <algorithm>
#include <cmath>

namespace Brawler::Defence {

std::vector<engine::Rigidbody2D*> Shield::BodyRB() const {
  std::vector<engine::Rigidbody2D*> bodies;
  for (const auto& rb : bodyParts)
    if (rb) bodies.push_back(rb.get());
  return bodies;
}

void Shield::TakeDamage(float damageTaken, const engine::Collision2D*, float) {
  if (!std::isfinite(damageTaken) || damageTaken <= 0) return;
  float damage = damageTaken;
  if (defence > 0) {
    // A hit of 40 at absorb 25 takes 10 from the defence and leaves 30 for the health.
    const float share = std::clamp(absorb, 0.0f, 100.0f) * damage / 100.0f;
    defence -= share;
    damage -= share;
  }
  if (health > 0) health -= damage;
}

}  // namespace Brawler::Defence
