/*
 * Enabling the component resets the strike count and starts an endless coroutine that, after each
 * interval, draws one living target from the HealthDamageManager and damages it.
 */
#include "match/SuddenDeathStrikes.h"

#include <random>
#include <vector>

#include "fighters/DamageEntry.h"
#include "fighters/Health.h"
#include "fighters/Hit.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/Online.h"
#include "foundation/RandomSeed.h"
#include "match/HealthDamageManager.h"
#include "platform/core/Engine.h"

namespace Brawler::Matches {

void SuddenDeathStrikes::OnEnable() {
  strikes = 0;
  StartCoroutine(Strike());
}

engine::Routine SuddenDeathStrikes::Strike() {
  static std::mt19937 rng{RandomSeed()};
  while (true) {
    co_await engine::Seconds(interval);
    // Asked anew on every tick, so a device that becomes master later starts striking at its next
    // interval.
    if (Online::InRoom() && !Online::IsMasterClient()) continue;
    auto* ledger = engine::FindObjectOfType<Managers::HealthDamageManager>();
    if (!ledger || ledger->finished) continue;
    std::vector<Targets::Target*> alive;
    for (Targets::Target* t : ledger->Targets())
      if (HealthSystem::Health* h = t->GetHealth(); h && h->alive && h->health > 0) alive.push_back(t);
    if (alive.empty()) continue;
    // The distribution includes both bounds, hence size minus 1; an empty list would wrap that
    // around, so it is skipped above.
    Targets::Target* struck = alive[std::uniform_int_distribution<size_t>(0, alive.size() - 1)(rng)];
    ++strikes;
    HealthSystem::DamageEntry::Apply({.victim = struck->GetHealth(), .damage = damage, .deathForce = deathForce});
  }
}

}  // namespace Brawler::Matches
