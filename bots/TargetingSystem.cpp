/*
 * Chooses the fighter a bot attacks and passes pickup queries on to the database with the bot's
 * own position. GetTargetForShoot works through a list from Candidates and keeps no earlier
 * choice, so the answer can change from call to call. Start fills currentBot first, then launches
 * a coroutine that looks up the database and raises isStart once there is more than one candidate.
 * While db is empty the four pickup getters answer null.
 */
#include "bots/TargetingSystem.h"

#include <limits>

#include "bots/Database.h"
#include "fighters/Health.h"
#include "fighters/Target.h"
#include "foundation/GameSessionType.h"
#include "foundation/SaveFile.h"
#include "match/HealthDamageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace Brawler::ArtificialIntelligence {

namespace {
// Without a save this is false, and GetTargetForShoot then skips other bots.
bool IsDeathmatch() {
  const SaveFile* save = SaveFile::Find();
  return save && save->sessionSettings.sessionType == GameSessionType::PVEDeathmatch;
}
}  // namespace

std::vector<Targets::Target*> TargetingSystem::Candidates() const {
  if (ledgerFighters) return ledgerFighters();
  if (const auto* ledger = HealthSystem::Health::LedgerOf(currentBot.get())) return ledger->Targets();
  return sceneTargets_.Get();
}

void TargetingSystem::Start() {
  if (!currentBot) currentBot = GetComponent<Targets::Target>();
  StartCoroutine(WaitForFighters());
}

engine::Routine TargetingSystem::WaitForFighters() {
  if (!db) db = engine::FindObjectOfType<BotDatabase::Database>();
  while (Candidates().size() <= 1) co_await engine::NextFrame();
  isStart = true;
}

// One pass finds both the nearest and the weakest. The strict comparisons let the earlier
// candidate win a tie.
Targets::Target* TargetingSystem::GetTargetForShoot() const {
  const Targets::Target* self = currentBot.get();
  const std::vector<Targets::Target*> keys = Candidates();
  Targets::Target* initial = nullptr;
  for (Targets::Target* t : keys)
    if (t && t != self) {
      initial = t;
      break;
    }
  Targets::Target* nearest = initial;
  Targets::Target* weakest = initial;
  float nearestDistance = std::numeric_limits<float>::max();
  float lowestHealth = std::numeric_limits<float>::max();
  const bool deathmatch = IsDeathmatch();
  const engine::Vector2 here = transform()->position();
  for (Targets::Target* t : keys) {
    if (!t || t == self) continue;
    if (t->type == Targets::TargetType::Bot && !deathmatch) continue;
    const HealthSystem::Health* h = t->GetHealth();
    if (!h || !h->Alive()) continue;
    const float distance = engine::Vector2::Distance(t->transform()->position(), here);
    const float health = t->TargetHealth();
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = t;
    }
    if (health < lowestHealth) {
      lowestHealth = health;
      weakest = t;
    }
  }
  // Settles ties in health by distance. With B (30 health, 5 away) listed before A (30 health, 2
  // away), weakest is B but nearest is A, whose health equals the lowest, so A is returned. Had A
  // 50 health, B would be.
  if (nearest && lowestHealth != std::numeric_limits<float>::max() && nearest->TargetHealth() == lowestHealth)
    return nearest;
  return lowestHealth == std::numeric_limits<float>::max() ? initial : weakest;
}

engine::Component* TargetingSystem::GetGun() const { return db ? db->GetClosestGun(transform()->position()) : nullptr; }
engine::Component* TargetingSystem::GetBoost() const {
  return db ? db->GetClosestBoost(transform()->position()) : nullptr;
}
engine::Component* TargetingSystem::GetFirstAidKit() const {
  return db ? db->GetClosestFirstAid(transform()->position()) : nullptr;
}
engine::Component* TargetingSystem::GetShield() const {
  return db ? db->GetClosestShield(transform()->position()) : nullptr;
}

}  // namespace Brawler::ArtificialIntelligence
