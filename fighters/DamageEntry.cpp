#include "fighters/DamageEntry.h"

#include "fighters/Health.h"
#include "fighters/IOneMoreChance.h"
#include "fighters/Target.h"
#include "platform/core/Engine.h"

namespace Brawler::HealthSystem {

bool DamageEntry::Apply(Targets::Target* dealer, IDamageable& victim, float damage, const engine::Collision2D* col,
                        float deathForce, bool onBody) {
  victim.SetDamageFrom(dealer);
  IHealthDamageManager* ledger = engine::FindObjectOfType<IHealthDamageManager>();
  if (IOneMoreChance* offer = engine::FindObjectOfType<IOneMoreChance>()) {
    const bool taken = offer->GetOneMoreChanse(dealer, victim.CurrentHealthUser(), damage, col, deathForce, ledger, &victim);
    if (taken && (!dealer || dealer->TargetHealth() > 0)) return false;
  }
  if (onBody && ledger) ledger->UpdateDamageAmount(dealer, victim.CurrentHealthUser(), damage);
  victim.TakeDamage(damage, col, deathForce);
  return true;
}

}  // namespace Brawler::HealthSystem
