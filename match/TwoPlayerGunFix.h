#pragma once
// Online, both fighters may end up holding the same gun; the master then makes both let go of it.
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
  /// The body of the gun a holder holds, or null (guns are held by the weapons' holder).
  static engine::GameObject* HeldGun(GunPosition* holder);
};

}  // namespace Brawler::Matches
