/*
 * Routes a hit to where its damage is decided. Apply handles it on this device when the victim is
 * not networked or already dead, through the ledger if there is one. Otherwise only the master
 * client acts, and SendToAll sends the booking to the ledger's view and then the damage to the
 * victim's view.
 */
#include "fighters/DamageEntry.h"

#include "fighters/Health.h"
#include "fighters/Hit.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collision2D.h"

namespace Brawler::HealthSystem {

// The victim's ledger comes first; the dealer's is the fallback when the victim is missing or has
// none.
IHealthDamageManager* DamageEntry::LedgerOf(const Hit& hit) {
  if (IHealthDamageManager* ledger = Health::LedgerOf(hit.victim ? hit.victim->CurrentHealthUser() : nullptr))
    return ledger;
  return Health::LedgerOf(hit.dealer);
}

bool DamageEntry::Apply(const Hit& hit) {
  if (!hit.victim) return false;
  IDamageable& victim = *hit.victim;
  // Set before the branches, so the dealer is noted even when this device then returns false.
  victim.SetDamageFrom(hit.dealer);
  IHealthDamageManager* ledger = LedgerOf(hit);
  if (!victim.Alive() || !NetworkAuthority::IsNetworked(victim.ThisNetworkView())) {
    // The ledger takes over the whole hit, and its answer becomes the result; TakeDamage is called
    // directly only without one.
    if (ledger) return ledger->Deal(hit);
    victim.TakeDamage(hit.damage, hit.collision, hit.deathForce);
    return true;
  }
  if (!NetworkAuthority::IsMasterClient()) return false;
  SendToAll(hit, ledger);
  return true;
}

void DamageEntry::SendToAll(const Hit& hit, IHealthDamageManager* ledger) {
  IDamageable& victim = *hit.victim;
  const int victimView = victim.ThisNetworkView()->ViewId();
  if (ledger) {
    engine::NetworkView* ledgerView = ledger->ThisNetworkView();
    const int dealerView = NetworkAuthority::ViewIdOf(hit.dealer);
    if (NetworkAuthority::IsNetworked(ledgerView)) {
      // A view id of 0 means the dealer has no view, and kNoDealerView is sent in its place.
      ledgerView->Send(RemoteCalls::UpdateDamageAmountNetwork, dealerView != 0 ? dealerView : kNoDealerView, victimView,
                       hit.damage);
    } else {
      engine::Log::Warning("Damage: the match ledger has no networked view; a hit on view " +
                           std::to_string(victimView) + " is not booked");
    }
  }
  // Without a contact these keep their default values and are sent all the same.
  engine::Vector2 point, normal;
  if (hit.collision && hit.collision->contactCount() > 0) {
    point = hit.collision->contacts[0].point;
    normal = hit.collision->contacts[0].normal;
  }
  victim.ThisNetworkView()->Send(RemoteCalls::TakeDamageNetwork, hit.damage, point, normal, hit.deathForce,
                                 BodyIndex(victim, hit.collision));
}

// A pointer means nothing on another device, so the struck body travels as its position in
// BodyRB(): the third body gives 2. No collision, no rigidbody or a body outside that list gives
// -1.
int DamageEntry::BodyIndex(const IDamageable& victim, const engine::Collision2D* col) {
  if (!col || !col->rigidbody) return -1;
  const std::vector<engine::Rigidbody2D*> bodies = victim.BodyRB();
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i] == col->rigidbody) return static_cast<int>(i);
  return -1;
}

}  // namespace Brawler::HealthSystem
