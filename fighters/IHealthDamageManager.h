#pragma once
// The match's ledger of fighters as the damage rule and the damage sources see it. The match scene's
// bookkeeper implements it; a scene without one (the practice arena) books nothing. Fighters reach it
// through Health::GetHDM, which the ledger fills in when the fighter registers.

#include <vector>

namespace engine {
class NetworkView;
}
namespace Brawler::Targets {
class Target;
}

namespace Brawler::HealthSystem {

struct Hit;

class IHealthDamageManager {
 public:
  virtual ~IHealthDamageManager() = default;
  /// A hit decided on this device (DamageEntry::Apply): asks the one-more-chance offer, books the hit
  /// when it landed on a body, then has the victim take it. False when the offer took it over.
  virtual bool Deal(const Hit& hit) = 0;
  /// A hit changed the health of this fighter.
  virtual void UpdateHealth(Targets::Target* target) = 0;
  /// Books a hit: `damageDealer` (may be none) took `damage` off `damageTaker`.
  virtual void UpdateDamageAmount(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage) = 0;
  /// The registered fighters, in the table's order.
  virtual std::vector<Targets::Target*> Targets() const = 0;
  /// The tutorial's matches keep dead fighters whole.
  virtual bool IsTutorial() const = 0;
  /// The networked view that takes the remote call "UpdateDamageAmountNetwork" (dealer's view id or
  /// -2, taker's view id, damage) by which the master client books a hit online; none offline.
  virtual engine::NetworkView* ThisNetworkView() const = 0;
};

}  // namespace Brawler::HealthSystem
