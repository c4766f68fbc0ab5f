/*
 * Mirrors the pickup events in four lists and answers the bots' questions about them. Start
 * subscribes the add and remove handlers, which share one pair of list helpers, and OnDestroy
 * unsubscribes them. Lookups as well as changes first drop dead references, so even a question may
 * shorten a list.
 */
#include "bots/Database.h"

#include <algorithm>
#include <limits>

#include "bots/EventManager.h"
#include "bots/IBotGun.h"
#include "platform/core/Transform.h"

namespace Brawler::ArtificialIntelligence::BotDatabase {

using Events::EventManager;

void Database::Start() {
  EventManager::onSpawnGunEvent.Add(this, &Database::AddWeapon);
  EventManager::onRaisedGunEvent.Add(this, &Database::RemoveWeapon);
  EventManager::onSpawnBoostEvent.Add(this, &Database::AddBoost);
  EventManager::onRaisedBoostEvent.Add(this, &Database::RemoveBoost);
  EventManager::onSpawnFirstAidEvent.Add(this, &Database::AddFirstAid);
  EventManager::onRaisedFirstAidEvent.Add(this, &Database::RemoveFirstAid);
  EventManager::onSpawnShieldEvent.Add(this, &Database::AddShield);
  EventManager::onRaisedShieldEvent.Add(this, &Database::RemoveShield);
  subscribed_ = true;
}

void Database::OnDestroy() {
  // A component destroyed before its Start ran has no subscriptions to take back.
  if (!subscribed_) return;
  // The events are static and outlive this component, so a handler left behind would be called on
  // a destroyed object.
  EventManager::onSpawnGunEvent.RemoveAll(this);
  EventManager::onRaisedGunEvent.RemoveAll(this);
  EventManager::onSpawnBoostEvent.RemoveAll(this);
  EventManager::onRaisedBoostEvent.RemoveAll(this);
  EventManager::onSpawnFirstAidEvent.RemoveAll(this);
  EventManager::onRaisedFirstAidEvent.RemoveAll(this);
  EventManager::onSpawnShieldEvent.RemoveAll(this);
  EventManager::onRaisedShieldEvent.RemoveAll(this);
}

// The remaining items keep their order, which the tie rule of Closest and the first match of
// GetBetterGun depend on.
void Database::Prune(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<engine::Component>& r) { return !r; }),
             list.end());
}

void Database::Add(List& list, engine::Component* item) {
  if (!item) return;
  Prune(list);
  // An item announced twice keeps a single entry.
  for (const auto& r : list)
    if (r.get() == item) return;
  list.emplace_back(item);
}

void Database::Remove(List& list, engine::Component* item) {
  Prune(list);
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const engine::Ref<engine::Component>& r) { return r.get() == item; }),
             list.end());
}

bool Database::IsGunExistInDB() {
  Prune(weapons);
  return !weapons.empty();
}

bool Database::IsGunExistInDB(const engine::Component* gun) {
  Prune(weapons);
  for (const auto& r : weapons)
    if (r.get() == gun) return true;
  return false;
}

engine::Component* Database::Closest(List& list, engine::Vector2 from) {
  // Pruning has to come first, since the loop dereferences every entry.
  Prune(list);
  engine::Component* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& r : list) {
    const float d = engine::Vector2::Distance(r->transform()->position(), from);
    // The strict comparison keeps the earlier of two equals: distances 5, 3, 3 give the second
    // item.
    if (d < bestDistance) {
      bestDistance = d;
      best = r.get();
    }
  }
  return best;
}

engine::Component* Database::GetBetterGun(const engine::Component* held) {
  Prune(weapons);
  const auto* heldGun = dynamic_cast<const IBotGun*>(held);
  // Empty hands, or a held component that is not a gun, count as damage 0, so any gun with
  // positive damage is better.
  const float heldDamage = heldGun ? heldGun->BulletDamage() : 0.0f;
  for (const auto& r : weapons) {
    const auto* gun = dynamic_cast<const IBotGun*>(r.get());
    // Stops at the first improvement, not the strongest: holding 10 with 8, 12 and 20 on the list
    // returns the 12.
    if (gun && gun->BulletDamage() > heldDamage) return r.get();
  }
  return nullptr;
}

bool Database::IsBetterGunExistInDB(const engine::Component* held) { return GetBetterGun(held) != nullptr; }

}  // namespace Brawler::ArtificialIntelligence::BotDatabase
