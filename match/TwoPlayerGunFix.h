#pragma once
// Online, both fighters may end up holding the same gun: each device takes it for its own fighter
// and hears of the other's take a round trip later. The master then makes both let go of it on
// every device, so that no gun is ever held twice.
#include <vector>

#include "fighters/GunPosition.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Brawler::Matches {

class TwoPlayerGunFix : public engine::Component {
 public:
  engine::Ref<GunPosition> p1Gun;
  engine::Ref<GunPosition> p2Gun;

  /// The gun holders of the registered fighters, in the ledger's order (only online).
  void SetGuns(const std::vector<GunPosition*>& guns);
  void Update() override;
  /// The body of the gun a holder holds, or null.
  static engine::GameObject* HeldGun(GunPosition* holder);
};

}  // namespace Brawler::Matches
