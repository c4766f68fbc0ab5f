/*
 * Brings dead deathmatch fighters back, keeps the kill/death points and picks the winners. A death
 * before sudden death starts Respawn, which looks for a free point, plays an effect there and puts
 * a new fighter down; during sudden death it counts the living instead and may start End. Both
 * routines run on the damage manager, whose entries hold the points: UpdateKD writes them,
 * GetPlayerStanding ranks the player by them and End takes the best. The `finished` flag there
 * ties the two routines together, since a respawn still waiting gives up once it is set.
 */
#include "match/DeathmatchManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "fighters/FoundationServices.h"
#include "fighters/Health.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "match/CameraGroupSetup.h"
#include "match/HealthDamageManager.h"
#include "match/HealthUI.h"
#include "match/IBotSpawner.h"
#include "match/MatchRules.h"
#include "match/MultiplayerManager.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Brawler::Matches {

namespace {

// A change of kill/death points is written into the fighter's head-up panel at once.
void ShowKD(const Managers::HealthDamageManager::Entry& entry) {
  HealthUI* panel = Managers::HealthDamageManager::Panel(entry);
  if (panel && panel->kdPoints) panel->kdPoints->setText(std::to_string(entry.damage.kdPoints));
}

}  // namespace

DeathmatchManager::DeathmatchManager(Managers::HealthDamageManager* hdm, MultiplayerManager* mm) : hdm(hdm), mm(mm) {}

IBotSpawner* DeathmatchManager::Spawner() const {
  // The reference is kept as a component because the interface itself has no enabled or destroyed
  // state to ask for, so it is cast back on use. When the search below finds nothing, null is kept
  // and the next call searches again.
  if (engine::Component* kept = spawner_.get();
      kept && kept->isActiveAndEnabled() && !kept->IsDestroyRequested() && !kept->gameObject()->IsDestroyRequested())
    if (auto* spawner = dynamic_cast<IBotSpawner*>(kept)) return spawner;
  IBotSpawner* found = engine::FindObjectOfType<IBotSpawner>();
  spawner_ = dynamic_cast<engine::Component*>(found);
  return found;
}

void DeathmatchManager::DeathmatchDeath(Targets::Target* target) {
  ResultsHandler* results = hdm->Results();
  // A match without a results handler counts as not yet in sudden death, so its dead keep coming
  // back.
  if (!results || !results->sudDeath) {
    hdm->StartCoroutine(Respawn(target));
    return;
  }
  int alive = 0;
  for (Targets::Target* t : hdm->Targets())
    if (HealthSystem::Health* h = t->GetHealth(); h && h->alive) ++alive;
  if (alive <= 2) {
    // Set before End starts, so a respawn waiting out its delay adds no fighter while the winners
    // are worked out.
    hdm->finished = true;
    hdm->StartCoroutine(End());
  }
}

// A player without a spawner or a left point falls through to the right one, and the origin is the
// last resort.
engine::Vector2 DeathmatchManager::FallbackPoint(const Targets::Target* target) const {
  if (target && target->type == Targets::TargetType::Player) {
    if (IBotSpawner* spawner = Spawner()) return spawner->PlayerPoint();
    if (mm && mm->left) return mm->left->position();
  }
  if (mm && mm->right) return mm->right->position();
  return {};
}

engine::Routine DeathmatchManager::Respawn(engine::Ref<Targets::Target> target) {
  if (!target) co_return;
  // Copied before the first wait, because the dead fighter may be destroyed while this routine
  // sleeps.
  const bool isPlayer = target->type == Targets::TargetType::Player;
  const HeroType hero = target->heroType;
  const int layer = target->gameObject()->layer();
  const DMSpawnEffects& effects = FoundationServices::Settings().GetSpawnEffects(isPlayer);
  engine::GameObject* effect = FoundationServices::SpawnPooled(effects.midGameSpawn, {}, 0);
  IBotSpawner* spawner = Spawner();
  engine::Vector2 point = spawner ? spawner->GetDeathmatchPoint() : IBotSpawner::NoPoint();
  // A missing spawner gives NoPoint too, so it is waited for like a crowded level. It is looked up
  // anew each frame; at 60 frames a second the 300 tries last about five seconds.
  for (int frames = 0; IBotSpawner::IsNoPoint(point) && frames < kMaxPointWaitFrames; ++frames) {
    co_await engine::NextFrame();
    spawner = Spawner();
    point = spawner ? spawner->GetDeathmatchPoint() : IBotSpawner::NoPoint();
  }
  if (IBotSpawner::IsNoPoint(point)) point = FallbackPoint(target.get());
  if (effect) {
    effect->transform()->setPosition(point);
    effect->SetActive(true);
    if (isPlayer)
      if (CameraGroupSetup* cameraGroup = CameraGroupSetup::Current())
        cameraGroup->ShowPlayerSpawn(effect->transform(), target.get());
  }
  // Counted from when the point was settled, so a long search comes on top of the two seconds.
  co_await engine::Seconds(kRespawnWait);
  if (effect) effect->SetActive(false);
  // Tested after the effect is switched off, so a match that ended meanwhile leaves none showing.
  if (hdm->finished) co_return;
  if (!isPlayer) {
    if (spawner = Spawner(); spawner) spawner->SpawnDeathmatch(hero, layer, point);
  } else if (mm) {
    mm->SpawnLocalPlayer(point, true, false);
    hdm->UpdateCurrentPlayerTarget();
  }
  if (engine::GameObject* flash = FoundationServices::SpawnPooled(effects.midGameSpawnFlash, point, 0))
    flash->SetActive(true);
}

void DeathmatchManager::UpdateKD(Targets::Target* damageDealer, Targets::Target* damageTaker) {
  Managers::HealthDamageManager::Entry* taker = hdm->Find(damageTaker);
  if (!damageDealer && taker) damageDealer = taker->damage.lastPlayerHit.get();
  // A fighter's own blast, or a fall after it, kills nobody else: he loses his point and earns none.
  if (damageDealer == damageTaker) damageDealer = nullptr;
  if (Managers::HealthDamageManager::Entry* dealer = damageDealer ? hdm->Find(damageDealer) : nullptr) {
    // A kill gives 2 and a death takes 1: three kills and two deaths make 4. A dealer without an
    // entry earns nothing, yet the victim still pays.
    dealer->damage.kdPoints += 2;
    ShowKD(*dealer);
  }
  if (taker && damageTaker) {
    taker->damage.kdPoints -= 1;
    ShowKD(*taker);
  }
}

int DeathmatchManager::GetPlayerStanding() const {
  const Managers::HealthDamageManager::Entry* player = hdm->Find(hdm->currentPlayerTarg.get());
  if (!player) return 0;
  std::vector<int> points;
  for (const auto& entry : hdm->entries) points.push_back(entry.damage.kdPoints);
  return MatchRules::Standing(points, player->damage.kdPoints);
}

// Reads the points two frames later, so those written after the last death was reported still
// count.
engine::Routine DeathmatchManager::End() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  // Starts at the lowest int because totals can be negative: with -1 and -3 the best is -1.
  int best = std::numeric_limits<int>::min();
  for (const auto& entry : hdm->entries) best = std::max(best, entry.damage.kdPoints);
  deathmatchWinners.clear();
  bool playerWon = false;
  for (const auto& entry : hdm->entries) {
    // Equal totals share the win: of 4, 4 and 1 the first two are listed.
    if (entry.damage.kdPoints != best || !entry.target) continue;
    deathmatchWinners.emplace_back(entry.target.get());
    if (entry.target->type == Targets::TargetType::Player) playerWon = true;
  }
  if (ResultsHandler* results = hdm->Results()) {
    if (playerWon)
      results->YouWin(false);
    else
      results->YouLose(false);
  }
}

}  // namespace Brawler::Matches
