#pragma once
// The shield pickup: a fighter whose body touches it wears a bubble of its kind (weapons/ShieldBubble.h)
// from the pool, with the pickup's tuning and the taker side's upgrades. Online the owner of the
// taker's fighter claims it with "SetShieldNetwork" and every device grants it; a pickup grants once.
#include <string>

#include "fighters/Health.h"
#include "foundation/BoostData.h"
#include "foundation/ShieldType.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Weapons {

class Shield : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  Upgrades::ShieldType type = Upgrades::ShieldType::basic;
  /// The tuning asset whose shield blocks are used.
  std::string boostData = BoostData::AssetPath;
  engine::Ref<engine::NetworkView> networkView;
  /// Claimed since it was last switched on.
  bool isUp = false;
  /// Granted since it was last switched on (a second grant call does nothing).
  bool granted = false;

  template <class V>
  void Fields(V& v) {
    v("shieldType", type);  // "type" names the component in data
    v("boostData", boostData);
  }

  void Start() override;
  void OnEnable() override { isUp = granted = false; }
  void OnDisable() override { isUp = false; }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// "SetShieldNetwork", from the owner of the taker's fighter.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  void SetShield(engine::GameObject* other);
  /// The offline grant.
  void SetShield(HealthSystem::Health* health);
  void SetShieldNetwork(int id, const engine::RpcInfo& info);
  /// The grant itself, on every device.
  void Grant(HealthSystem::Health& health, bool isLocal);
};

}  // namespace Brawler::Weapons
