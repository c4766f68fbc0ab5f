/*
 * Keeps the damage between fighters as a list of bookings by view id. Bookings come from hits
 * dealt on this device and from the remote call registered on the scene view, and both end in
 * UpdateDamageAmount, which only stores them. Health changes in Deal alone.
 */
#include "tests/fighters/online/OnlineLedger.h"

#include "fighters/Hit.h"
#include "fighters/IDamageable.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Brawler::Testing {

namespace {
// Null when no view has this id here, or when its object carries no Target.
Targets::Target* TargetWithView(int viewId) {
  engine::NetworkView* view = NetworkAuthority::FindView(viewId);
  return view ? view->GetComponent<Targets::Target>() : nullptr;
}
}  // namespace

void OnlineLedger::UpdateDamageAmount(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage) {
  bookings.push_back({NetworkAuthority::ViewIdOf(damageDealer), NetworkAuthority::ViewIdOf(damageTaker), damage});
}

bool OnlineLedger::Deal(const HealthSystem::Hit& hit) {
  // Booked before TakeDamage, so the taker is the health user as it stood before the hit. Without
  // onBody the damage is still dealt, but nothing is booked.
  if (hit.onBody) UpdateDamageAmount(hit.dealer, hit.victim->CurrentHealthUser(), hit.damage);
  hit.victim->TakeDamage(hit.damage, hit.collision, hit.deathForce);
  return true;
}

std::vector<Targets::Target*> OnlineLedger::Targets() const { return engine::FindObjectsOfType<Targets::Target>(); }

engine::NetworkView* OnlineLedger::ThisNetworkView() const { return GetComponent<engine::NetworkView>(); }

void OnlineLedger::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::UpdateDamageAmountNetwork,
           [this](int dealerView, int takerView, float damage, const engine::RpcInfo& info) {
             // A call whose sender FromMaster rejects is dropped without a booking.
             if (NetworkAuthority::FromMaster(info, RemoteCalls::UpdateDamageAmountNetwork.name))
               UpdateDamageAmount(TargetWithView(dealerView), TargetWithView(takerView), damage);
           });
}

}  // namespace Brawler::Testing
