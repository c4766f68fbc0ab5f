#pragma once
// The way every damage source reaches a target. The dealer is recorded on the target. Offline, and
// online on a target that is already dead or has no networked view, the hit is applied on this
// device: the one-more-chance offer is asked first, the hit is booked when it landed on a body, and
// the target takes it. Online on a living target only the master client decides: it sends the
// booking ("UpdateDamageAmountNetwork", on the match ledger's view) and then the hit
// ("TakeDamageNetwork", on the target's view) to every player, and every device, the master
// included, books and applies it in the handlers. Other devices do nothing here.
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
  /// The dealer's view id in the booking when the dealer has no networked view.
  static constexpr int kNoDealerView = -2;

  /// Deals a hit. `onBody`: the touched object is on a body layer (only those hits are booked
  /// offline). Returns false when nothing was applied or sent (the one-more-chance offer took the
  /// hit over, or this device does not decide it).
  static bool Apply(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                    float deathForce, bool onBody);
  /// The index of the collision's body among the victim's bodies that can be hit, or -1.
  static int BodyIndex(const IDamageable& victim, const engine::Collision2D* col);

 private:
  static bool ApplyHere(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                        float deathForce, bool onBody);
  static void SendToAll(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                        float deathForce);
};

}  // namespace Brawler::HealthSystem
