/*
 * Turns a touch on the pickup into a worn bubble. The trigger leads to SetShield, which grants at
 * once when the pickup has no networked view and otherwise sends a claim that is handled in
 * SetShieldNetwork; both ways end in Grant. Two flags guard the path, isUp for the touch and
 * granted for the grant, and enabling the pickup clears both so that it can be used again.
 */
#include "weapons/Shield.h"

#include "bots/EventManager.h"
#include "fighters/FoundationServices.h"
#include "fighters/NetworkAuthority.h"
#include "foundation/LevelSettings.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "weapons/BoostDataHolder.h"
#include "weapons/PickupRules.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Weapons {

using Events = ArtificialIntelligence::Events::EventManager;

void Shield::Start() {
  if (!networkView) networkView = GetComponent<engine::NetworkView>();
}

void Shield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  const int layer = other->gameObject()->layer();
  // A fighter can enter with several body colliders at once; isUp lets the first one through and
  // holds back the rest.
  if (Pickups::OnLayer(layers.bodyLayerMask, layer) && !isUp) {
    SetShield(other->gameObject());
    isUp = true;
  }
  if (!NetworkAuthority::IsOnline() && Pickups::OnLayer(layers.walkableLayer, layer)) Events::OnSpawnShield(this);
}

void Shield::SetShield(engine::GameObject* other) {
  HealthSystem::Health* health = Pickups::TakerHealth(other);
  if (!health) return;
  if (!NetworkAuthority::IsNetworked(networkView.get())) {
    SetShield(health);
    return;
  }
  engine::NetworkView* takerView = health->networkView.get();
  // The touch can be noticed on several devices, but only the one that owns the taker's fighter
  // sends the claim.
  if (!takerView || !takerView->IsMine()) return;
  networkView->Send(RemoteCalls::SetShieldNetwork, takerView->ViewId());
}

void Shield::SetShield(HealthSystem::Health* health) {
  if (!health) return;
  Events::OnRaisedShield(this, health->current.get());
  Grant(*health, Pickups::IsLocalSide(*health));
}

void Shield::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SetShieldNetwork, this, &Shield::SetShieldNetwork);
}

void Shield::SetShieldNetwork(int id, const engine::RpcInfo& info) {
  HealthSystem::Health* health = Pickups::GrantedTaker(id, info, RemoteCalls::SetShieldNetwork.name);
  if (!health) return;
  Grant(*health, Pickups::IsLocalOwner(*health->networkView));
}

void Shield::Grant(HealthSystem::Health& health, bool isLocal) {
  // Online, two fighters may claim the same pickup from different devices before either claim
  // arrives. The first one handled wins, and the later one stops here.
  if (granted) return;
  const LevelSettings& settings = FoundationServices::Settings();
  engine::PrefabRef bubbleTemplate;
  for (const auto& entry : settings.shieldEffects.shieldEffects)
    if (entry.type == type) {
      bubbleTemplate = entry.shield;
      break;
    }
  engine::GameObject* bubble = FoundationServices::SpawnPooled(bubbleTemplate, {0, 0}, 0.0f);
  if (!bubble) {
    engine::Log::Warning("Shield: no bubble for the kind " + std::string(EnumName(type)) +
                         " in shieldEffects; nothing is worn");
    return;
  }
  // Set only once a bubble exists, so a kind without a template leaves the pickup active and not
  // yet granted.
  granted = true;
  const Upgrades::ShieldUpgradeData upgrade = Pickups::ShieldUpgrade(type, isLocal);
  std::shared_ptr<const BoostData> data = Boosts::BoostDataHolder::Asset(boostData);
  // On the taker before it starts: the kinds read their wearer's layer from their parent when they
  // activate, so that a bubble never strikes its own wearer.
  bubble->transform()->SetParent(health.transform());
  health.SetShield(*data, upgrade, bubble, type);
  engine::GameObject* anchor = health.deathEffect.get();
  // The world position is set after parenting, on the death effect's anchor if there is one and
  // else on the fighter itself. The zero local rotation then lines the bubble up with its wearer.
  bubble->transform()->setPosition(anchor ? anchor->transform()->position() : health.transform()->position());
  bubble->transform()->setLocalRotation(0);
  bubble->SetActive(true);
  WeaponReport::PickupTaken(EnumName(type), health.current.get());
  // Switching off comes last. It clears isUp through OnDisable but leaves granted set until the
  // next enable, so a late claim still does nothing.
  gameObject()->SetActive(false);
}

}  // namespace Brawler::Weapons
