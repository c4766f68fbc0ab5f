#pragma once
// The one way a hit reaches a target (see Hit.h). The dealer is recorded on the target. Offline, and
// online on a target that is already dead or has no networked view, the hit is decided on this
// device: the match's ledger books and applies it (IHealthDamageManager::Deal), or, where there is
// no ledger (the practice arena), the target takes it. Online on a living target only the master
// client decides: it sends the booking ("UpdateDamageAmountNetwork", on the ledger's view) and then
// the hit ("TakeDamageNetwork", on the target's view) to every player, and every device, the master
// included, books and applies it in the handlers. Other devices do nothing here.
//
// The ledger is the one the fighters registered with (Health::GetHDM), never searched per hit.
namespace engine {
struct Collision2D;
}

namespace Brawler::HealthSystem {

class IDamageable;
class IHealthDamageManager;
struct Hit;

class DamageEntry {
 public:
  /// The dealer's view id in the booking when the dealer has no networked view.
  static constexpr int kNoDealerView = -2;

  /// Deals a hit. Returns false when nothing was applied or sent (the one-more-chance offer took the
  /// hit over, or this device does not decide it).
  static bool Apply(const Hit& hit);
  /// The index of the collision's body among the victim's bodies that can be hit, or -1.
  static int BodyIndex(const IDamageable& victim, const engine::Collision2D* col);
  /// The match's ledger of a hit: the victim's fighter's, else the dealer's; none outside a match.
  static IHealthDamageManager* LedgerOf(const Hit& hit);

 private:
  static void SendToAll(const Hit& hit, IHealthDamageManager* ledger);
};

}  // namespace Brawler::HealthSystem
