#pragma once
// Game-wide events of the pickups: a gun, boost, first-aid kit or shield landed on the level or was
// taken. The level's pickup table and every bot listen. Pickups are passed as their components (a
// gun's component implements IBotGun); the taker is the fighter's Target.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::ArtificialIntelligence::Events {

class EventManager {
 public:
  using Item = engine::Component*;
  using Taker = Targets::Target*;

  static inline engine::Event<Item> onSpawnGunEvent;
  static inline engine::Event<Item> onRaisedGunEvent;
  static inline engine::Event<Item, Taker> onTargetGetGunEvent;
  static inline engine::Event<Item> onSpawnBoostEvent;
  static inline engine::Event<Item, Taker> onRaisedBoostEvent;
  static inline engine::Event<Item> onSpawnFirstAidEvent;
  static inline engine::Event<Item, Taker> onRaisedFirstAidEvent;
  static inline engine::Event<Item> onSpawnShieldEvent;
  static inline engine::Event<Item, Taker> onRaisedShieldEvent;

  static void OnSpawnGun(Item gun) { onSpawnGunEvent.Invoke(gun); }
  static void OnRaisedGun(Item gun) { onRaisedGunEvent.Invoke(gun); }
  static void OnTargetGetGun(Item gun, Taker target) { onTargetGetGunEvent.Invoke(gun, target); }
  static void OnSpawnBoost(Item boost) { onSpawnBoostEvent.Invoke(boost); }
  static void OnRisedBoost(Item boost, Taker target) { onRaisedBoostEvent.Invoke(boost, target); }
  static void OnSpawnFirstAid(Item kit) { onSpawnFirstAidEvent.Invoke(kit); }
  static void OnRaisedFirstAid(Item kit, Taker target) { onRaisedFirstAidEvent.Invoke(kit, target); }
  static void OnSpawnShield(Item shield) { onSpawnShieldEvent.Invoke(shield); }
  static void OnRaisedShield(Item shield, Taker target) { onRaisedShieldEvent.Invoke(shield, target); }
};

}  // namespace Brawler::ArtificialIntelligence::Events
