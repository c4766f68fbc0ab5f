#pragma once
// A sudden-death hazard: while it is out, lightning strikes one living fighter after another (chosen
// at random by whoever decides hits: offline this device, online the master client) until the round
// is decided. Its damage has no dealer.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Brawler::Matches {

class SuddenDeathStrikes : public engine::Component {
 public:
  float interval = 0.6f;
  float damage = 12.0f;
  float deathForce = 20.0f;

  template <class V>
  void Fields(V& v) {
    v("interval", interval);
    v("damage", damage);
    v("deathForce", deathForce);
  }

  void OnEnable() override;
  int strikes = 0;

 private:
  engine::Routine Strike();
};

}  // namespace Brawler::Matches
