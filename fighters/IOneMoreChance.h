#pragma once
// The one-more-chance offer as the damage sources ask it before a local hit is applied. The offers
// controller implements it; without one in the scene every hit is applied.
#include "platform/core/Math.h"

namespace engine {
struct Collision2D;
}
namespace Brawler::Targets {
class Target;
}

namespace Brawler::HealthSystem {

class IDamageable;
class IHealthDamageManager;

class IOneMoreChance {
 public:
  virtual ~IOneMoreChance() = default;
  /// True when the offer takes this hit over (the caller then books and applies nothing); the offer
  /// opens only then, and later books and applies the hit itself.
  virtual bool GetOneMoreChanse(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage,
                                const engine::Collision2D* col, float deathForce, IHealthDamageManager* hdm,
                                IDamageable* damageable) = 0;
};

}  // namespace Brawler::HealthSystem
