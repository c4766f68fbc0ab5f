/*
 * Lookups behind the granting of a pickup: from a touching object or a view id to the Health that
 * takes it, from there to the side whose upgrades count, and on to that side's record. The offline
 * way pairs TakerHealth with IsLocalSide; a remote grant goes through GrantedTaker and then
 * IsLocalOwner.
 */
#include "weapons/PickupRules.h"

#include <string>

#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "progression/UpgradesData.h"

namespace Brawler::Weapons::Pickups {

HealthSystem::Health* TakerHealth(engine::GameObject* toucher) {
  if (!toucher) return nullptr;
  if (toucher->transform()->parent()) return toucher->GetComponentInParent<HealthSystem::Health>();
  return toucher->GetComponent<HealthSystem::Health>();
}

bool IsLocalSide(const HealthSystem::Health& taker) {
  // A Health with no current target counts as the other side.
  const Targets::Target* target = taker.current.get();
  return target && target->type == Targets::TargetType::Player;
}

bool IsLocalOwner(const engine::NetworkView& takerView) {
  const engine::NetworkClient* room = NetworkAuthority::Room();
  // Without a room there are no other owners to compare with, so the answer is true.
  return !room || takerView.OwnerActorNumber() == room->LocalActorNumber();
}

Upgrades::ShieldUpgradeData ShieldUpgrade(Upgrades::ShieldType type, bool isLocal) {
  if (Upgrades::UpgradesData* data = Upgrades::UpgradesData::Instance())
    if (const Upgrades::ShieldUpgradeData* record = data->GetUpgradeData(type, isLocal)) return *record;
  // An empty record lets callers add its numbers to the base tuning without asking whether one was
  // found.
  return {};
}

Upgrades::BonusUpgradeData BonusUpgrade(Upgrades::BonusType type, bool isLocal) {
  if (Upgrades::UpgradesData* data = Upgrades::UpgradesData::Instance())
    if (const Upgrades::BonusUpgradeData* record = data->GetUpgradeData(type, isLocal)) return *record;
  return {};
}

HealthSystem::Health* GrantedTaker(int viewId, const engine::RpcInfo& info, const char* call) {
  engine::NetworkView* view = NetworkAuthority::FindView(viewId);
  HealthSystem::Health* taker = view ? view->GetComponent<HealthSystem::Health>() : nullptr;
  // An unknown id ends here, so the sender check below has a view to compare the sender with.
  if (!taker) {
    engine::Log::Warning(std::string(call) + ": no fighter with view id " + std::to_string(viewId) + "; ignored");
    return nullptr;
  }
  if (!NetworkAuthority::FromController(view, info, call)) return nullptr;
  return taker;
}

}  // namespace Brawler::Weapons::Pickups
