#pragma once
// The first-aid kit: a fighter whose body touches it heals by the kit's tuning plus the taker side's
// upgrade (never above its start health). A kit that bots may not take heals only the body of the
// player's own layer. Online the owner of the taker's fighter claims it with "SetHealthNetwork" and
// every device heals; a kit heals once.
#include <string>

#include "fighters/Health.h"
#include "foundation/BonusType.h"
#include "foundation/BoostData.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Weapons {

class FirstAid : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  Upgrades::BonusType type = Upgrades::BonusType::firstAid;
  /// The tuning asset whose `firstAidHp` is used.
  std::string bdata = BoostData::AssetPath;
  bool dontTakeByBot = false;
  engine::Ref<engine::NetworkView> networkView;
  /// Claimed since it was last switched on.
  bool taken = false;
  /// Healed since it was last switched on (a second grant call does nothing).
  bool granted = false;

  template <class V>
  void Fields(V& v) {
    v("bonusType", type);  // "type" names the component in data
    v("bdata", bdata);
    v("dontTakeByBot", dontTakeByBot);
  }

  void Awake() override;
  void OnEnable() override { taken = granted = false; }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// "SetHealthNetwork", from the owner of the taker's fighter.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  /// The offline grant.
  void SetHealth(HealthSystem::Health* health);
  void SetHealthNetwork(int id, const engine::RpcInfo& info);
  /// The health a taker of that side gets.
  float Amount(bool isLocal) const;

 private:
  void Grant(HealthSystem::Health& health, bool isLocal);
};

}  // namespace Brawler::Weapons
