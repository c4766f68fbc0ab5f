#include "fighters/DamageEntry.h"

#include "fighters/Health.h"
#include "fighters/IOneMoreChance.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collision2D.h"

namespace Brawler::HealthSystem {

bool DamageEntry::Apply(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                        float deathForce, bool onBody) {
  victim.SetDamageFrom(dealer);
  if (!victim.Alive() || !NetworkAuthority::IsNetworked(victim.ThisNetworkView()))
    return ApplyHere(dealer, victim, damage, col, deathForce, onBody);
  if (!NetworkAuthority::IsMasterClient()) return false;
  SendToAll(dealer, victim, damage, col, deathForce);
  return true;
}

bool DamageEntry::ApplyHere(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                            float deathForce, bool onBody) {
  IHealthDamageManager* ledger = engine::FindObjectOfType<IHealthDamageManager>();
  if (IOneMoreChance* offer = engine::FindObjectOfType<IOneMoreChance>()) {
    const bool taken = offer->GetOneMoreChanse(dealer, victim.CurrentHealthUser(), damage, col, deathForce, ledger, &victim);
    if (taken && (!dealer || dealer->TargetHealth() > 0)) return false;
  }
  if (onBody && ledger) ledger->UpdateDamageAmount(dealer, victim.CurrentHealthUser(), damage);
  victim.TakeDamage(damage, col, deathForce);
  return true;
}

void DamageEntry::SendToAll(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                            float deathForce) {
  const int victimView = victim.ThisNetworkView()->ViewId();
  if (IHealthDamageManager* ledger = engine::FindObjectOfType<IHealthDamageManager>()) {
    engine::NetworkView* ledgerView = ledger->ThisNetworkView();
    const int dealerView = NetworkAuthority::ViewIdOf(dealer);
    if (NetworkAuthority::IsNetworked(ledgerView)) {
      ledgerView->Send(RemoteCalls::UpdateDamageAmountNetwork, dealerView != 0 ? dealerView : kNoDealerView,
                      victimView, damage);
    } else {
      engine::Log::Warning("Damage: the match ledger has no networked view; a hit on view " +
                           std::to_string(victimView) + " is not booked");
    }
  }
  engine::Vector2 point, normal;
  if (col && col->contactCount() > 0) {
    point = col->contacts[0].point;
    normal = col->contacts[0].normal;
  }
  victim.ThisNetworkView()->Send(RemoteCalls::TakeDamageNetwork, damage, point, normal, deathForce,
                                BodyIndex(victim, col));
}

int DamageEntry::BodyIndex(const IDamageable& victim, const engine::Collision2D* col) {
  if (!col || !col->rigidbody) return -1;
  const std::vector<engine::Rigidbody2D*> bodies = victim.BodyRB();
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i] == col->rigidbody) return static_cast<int>(i);
  return -1;
}

}  // namespace Brawler::HealthSystem
