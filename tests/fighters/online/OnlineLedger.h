#pragma once
// A stand-in for the match's ledger in the online tests: it keeps every booking and health report,
// and books the master client's "UpdateDamageAmountNetwork" calls on its scene view.
#include <vector>

#include "fighters/IHealthDamageManager.h"
#include "platform/core/Component.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Testing {

class OnlineLedger : public engine::Component,
                     public HealthSystem::IHealthDamageManager,
                     public engine::NetworkRpcReceiver {
 public:
  /// The fixed id of the ledger's view in the test arena.
  static constexpr int kViewId = 2;

  struct Booking {
    int dealerView = 0;
    int takerView = 0;
    float damage = 0;
  };
  std::vector<Booking> bookings;
  int healthUpdates = 0;

  bool Deal(const HealthSystem::Hit& hit) override;
  void UpdateHealth(Targets::Target*) override { ++healthUpdates; }
  void UpdateDamageAmount(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage) override;
  bool IsTutorial() const override { return false; }
  /// Every fighter of the scene, as a match without a table of its own would aim at.
  std::vector<Targets::Target*> Targets() const override;
  engine::NetworkView* ThisNetworkView() const override;
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
};

}  // namespace Brawler::Testing
