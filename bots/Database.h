#pragma once
// The level's table of pickups lying on the ground, nobody holding them: guns, boosts, first-aid
// kits and shields, kept current by the pickup events.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::ArtificialIntelligence::BotDatabase {

class Database : public engine::Component {
 public:
  using List = std::vector<engine::Ref<engine::Component>>;
  List weapons, boosts, firstAidKits, shields;

  void Start() override;
  void OnDestroy() override;

  void AddWeapon(engine::Component* gun) { Add(weapons, gun); }
  void RemoveWeapon(engine::Component* gun) { Remove(weapons, gun); }
  void AddBoost(engine::Component* boost) { Add(boosts, boost); }
  void RemoveBoost(engine::Component* boost, Targets::Target*) { Remove(boosts, boost); }
  void AddFirstAid(engine::Component* kit) { Add(firstAidKits, kit); }
  void RemoveFirstAid(engine::Component* kit, Targets::Target*) { Remove(firstAidKits, kit); }
  void AddShield(engine::Component* shield) { Add(shields, shield); }
  void RemoveShield(engine::Component* shield, Targets::Target*) { Remove(shields, shield); }

  bool IsGunExistInDB();
  bool IsGunExistInDB(const engine::Component* gun);
  engine::Component* GetClosestGun(engine::Vector2 from) { return Closest(weapons, from); }
  engine::Component* GetClosestBoost(engine::Vector2 from) { return Closest(boosts, from); }
  engine::Component* GetClosestFirstAid(engine::Vector2 from) { return Closest(firstAidKits, from); }
  engine::Component* GetClosestShield(engine::Vector2 from) { return Closest(shields, from); }
  /// A gun lying here whose bullet hurts more than the held one's (the first such in list order).
  bool IsBetterGunExistInDB(const engine::Component* held);
  engine::Component* GetBetterGun(const engine::Component* held);

  /// The item nearest to `from`; ties keep the earlier item. None for an empty list.
  static engine::Component* Closest(List& list, engine::Vector2 from);

 private:
  /// Drops items that were destroyed while lying here.
  static void Prune(List& list);
  static void Add(List& list, engine::Component* item);
  static void Remove(List& list, engine::Component* item);
  bool subscribed_ = false;
};

}  // namespace Brawler::ArtificialIntelligence::BotDatabase
