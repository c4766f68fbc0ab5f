#pragma once
// What the pickups (shields, boosts, anti-gravity fields, first-aid kits) share: who touched them,
// whose upgrades apply and where a granted pickup's remote call may come from.
#include <cstdint>

#include "fighters/Health.h"
#include "foundation/BonusType.h"
#include "foundation/ShieldType.h"
#include "foundation/UpgradesList.h"
#include "platform/net/NetworkCallbackTarget.h"

namespace engine {
class GameObject;
class NetworkView;
}  // namespace engine

namespace Brawler::Weapons::Pickups {

inline bool OnLayer(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

/// The toucher's Health: from the object upward when it has a parent, else on the object itself.
HealthSystem::Health* TakerHealth(engine::GameObject* toucher);
/// Offline a player takes the local upgrades and a bot the other side's.
bool IsLocalSide(const HealthSystem::Health& taker);
/// Online the side is the owner of the taker's view: the local upgrades when that is this device.
bool IsLocalOwner(const engine::NetworkView& takerView);
/// The upgrade record of that side, zeros when there is none.
Upgrades::ShieldUpgradeData ShieldUpgrade(Upgrades::ShieldType type, bool isLocal);
Upgrades::BonusUpgradeData BonusUpgrade(Upgrades::BonusType type, bool isLocal);
/// The taker named by a grant's remote call: a Health on that view, sent by the view's owner. Null,
/// with a log line, otherwise.
HealthSystem::Health* GrantedTaker(int viewId, const engine::RpcInfo& info, const char* call);

}  // namespace Brawler::Weapons::Pickups
