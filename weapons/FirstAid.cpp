/*
 * Gives a fighter health on touch and then switches the kit off. The trigger claims the kit
 * through `taken`; offline it heals through SetHealth, online the device owning the taker sends a
 * message that arrives in SetHealthNetwork. Both ways end in Grant, where `granted` lets one heal
 * through.
 */
#include "weapons/FirstAid.h"

#include "bots/EventManager.h"
#include "fighters/FoundationServices.h"
#include "fighters/NetworkAuthority.h"
#include "foundation/LevelSettings.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "weapons/BoostDataHolder.h"
#include "weapons/PickupRules.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Weapons {

using Events = ArtificialIntelligence::Events::EventManager;

void FirstAid::Awake() {
  if (!networkView) networkView = GetComponent<engine::NetworkView>();
}

void FirstAid::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  const int layer = other->gameObject()->layer();
  // A landing on walkable ground is only announced; the method goes on to test for a taker.
  if (Pickups::OnLayer(layers.walkableLayer, layer)) Events::OnSpawnFirstAid(this);
  // `bodyLayer` is compared as a single layer number, while `bodyLayerMask` is a set of layer
  // bits.
  const bool mayTake = dontTakeByBot ? layer == layers.bodyLayer : Pickups::OnLayer(layers.bodyLayerMask, layer);
  if (!mayTake) return;
  HealthSystem::Health* health = other->gameObject()->GetComponentInParent<HealthSystem::Health>();
  if (!health || taken) return;
  // Claimed before either path runs, so a second collider of the same fighter finds the kit gone.
  taken = true;
  if (!NetworkAuthority::IsNetworked(networkView.get())) {
    SetHealth(health);
  } else if (engine::NetworkView* takerView = health->networkView.get(); takerView && takerView->IsMine()) {
    networkView->Send(RemoteCalls::SetHealthNetwork, takerView->ViewId());
  }
  Events::OnRaisedFirstAid(this, health->current.get());
}

// The two parts add up: an asset value of 30 with an upgrade of 5 heals 35.
float FirstAid::Amount(bool isLocal) const {
  return Boosts::BoostDataHolder::Asset(bdata)->firstAidHp + Pickups::BonusUpgrade(type, isLocal).hitPointAid;
}

void FirstAid::SetHealth(HealthSystem::Health* health) {
  if (health) Grant(*health, Pickups::IsLocalSide(*health));
}

void FirstAid::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SetHealthNetwork, this, &FirstAid::SetHealthNetwork);
}

void FirstAid::SetHealthNetwork(int id, const engine::RpcInfo& info) {
  HealthSystem::Health* health = Pickups::GrantedTaker(id, info, RemoteCalls::SetHealthNetwork.name);
  if (health) Grant(*health, Pickups::IsLocalOwner(*health->networkView));
}

// Has its own flag beside `taken`, because the message can reach a device where no touch was seen.
// The flag is set before healing, and OnEnable clears both when the kit is switched on again.
void FirstAid::Grant(HealthSystem::Health& health, bool isLocal) {
  if (granted) return;
  granted = true;
  health.AddHealth(Amount(isLocal));
  WeaponReport::PickupTaken("firstAid", health.current.get());
  gameObject()->SetActive(false);
}

}  // namespace Brawler::Weapons
