#pragma once
// The way every local damage source reaches a target: the dealer is recorded, the one-more-chance
// offer is asked first, the hit is booked when it landed on a body, and the target takes it.
namespace engine {
struct Collision2D;
}
namespace Brawler::Targets {
class Target;
}

namespace Brawler::HealthSystem {

class IDamageable;

class DamageEntry {
 public:
  /// Applies a hit on this device. `onBody`: the touched object is on a body layer (only those hits
  /// are booked). Returns false when the one-more-chance offer took the hit over.
  static bool Apply(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                    float deathForce, bool onBody);
};

}  // namespace Brawler::HealthSystem
