/*
 * Chooses a walking goal for a bot and hands it over as a path request. Awake prepares the
 * difficulty record, then Start launches a coroutine that waits for the bot's targeting and the
 * match before starting a decision loop or a scripted one. Each pass picks a search, which may set
 * commandType, remember an item in one of the hashed references and send the point through GoTo.
 * Remembered items keep the goal steady between passes until a pickup notice or a path failure
 * clears them.
 */
#include "bots/MainCommander.h"

#include "bots/Bot.h"
#include "bots/Database.h"
#include "bots/Grid.h"
#include "bots/IBotGun.h"
#include "bots/TargetingSystem.h"
#include "fighters/Health.h"
#include "fighters/Target.h"
#include "foundation/GameSessionType.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "foundation/StaticSettings.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace Brawler::ArtificialIntelligence::Commands {

namespace {
// Without a save the answer is None, so Awake skips the story override.
GameSessionType SessionType() {
  const SaveFile* save = SaveFile::Find();
  return save ? save->sessionSettings.sessionType : GameSessionType::None;
}

/// The match's settings when nothing was injected.
const Settings* FallbackSettings() { return &Matches::MatchSettings::GameSettings(); }
}  // namespace

// The record is initialized first because OverrideAsset starts from a copy of it and replaces just
// the story level's fields.
void MainCommander::Awake() {
  if (!bot) bot = GetComponent<Bot>();
  assetManager.InitializeAsset();
  if (SessionType() == GameSessionType::StoryMode1) OverrideAsset();
  if (!useCustomSetup && !useCustomSecondSetup) assetManager.SaveGame();
  MoreThenTenGames();
}

void MainCommander::Start() { StartCoroutine(StartRoutine()); }

// The handler captures this component, so it must be removed before the component goes. The flag
// covers a component destroyed before StartRoutine subscribed.
void MainCommander::OnDestroy() {
  if (failureSubscribed_ && bot) bot->onPathFindFailureEvent.Remove(failureId_);
  failureSubscribed_ = false;
}

// The waits run in this order because the database and the first target are both read from the
// targeting system once it has started.
engine::Routine MainCommander::StartRoutine() {
  while (!bot || !bot->targeting || !bot->targeting->IsStart()) co_await engine::NextFrame();
  while (!StaticSettings::IsGameStarted) co_await engine::NextFrame();
  db = bot->targeting->db;
  targetForCombat = bot->targeting->GetTargetForShoot();
  targetForMovement = targetForCombat ? targetForCombat->transform() : nullptr;
  co_await engine::Seconds(1);
  // With neither flag set the decision loop runs, with both the scripted one; with just one set,
  // neither loop starts.
  if (!useCustomSetup && !useCustomSecondSetup)
    StartCoroutine(DecisionLoop());
  else if (useCustomSetup && useCustomSecondSetup)
    StartCoroutine(ScriptedRoutine());
  if (bot && !failureSubscribed_) {
    failureId_ = bot->onPathFindFailureEvent.Add([this] { FailureSetup(); });
    failureSubscribed_ = true;
  }
}

// One pass a second while the bot lives. The branch order matters: a running detour comes before
// the stuck test, and the stuck test before a new decision, which would replace the detour's goal.
engine::Routine MainCommander::DecisionLoop() {
  while (bot && bot->alive) {
    if (detourDecisions_ > 0 && bot->IsPathFollow()) {
      // A detour is walked to its end (or for as many decisions as it took to find the bot stuck).
      --detourDecisions_;
    } else if (StuckOnPath()) {
      // Grants the detour up to three passes. If its path ends sooner, the first branch fails,
      // StuckOnPath returns false because no path is followed, and Decide runs again.
      detourDecisions_ = kStuckDecisions;
      // BackOffPoint reads lastDestination before GoTo overwrites it with the detour point.
      // PastFirstCorner needs a path with points, which the length test ensures.
      GoTo(bot->PathLength() >= 2 ? PastFirstCorner() : BackOffPoint());
    } else {
      detourDecisions_ = 0;
      Decide();
    }
    co_await engine::Seconds(1);
  }
}

engine::Vector2 MainCommander::PastFirstCorner() const {
  // Past the corner by a turn distance: the corner itself lies under the ledge's edge, where the
  // bot cannot stand, and a point past it makes the bot step off instead of teetering.
  const engine::Vector2 corner = bot->path->lookPoints.front();
  // A bot exactly on the corner has no direction to extend, so the corner itself is returned
  // instead of normalizing a zero vector.
  const engine::Vector2 away = corner - bot->transform()->position();
  return corner + (away.sqrMagnitude() > 0 ? away.normalized() : engine::Vector2{}) * Bot::kTurnDistance;
}

engine::Vector2 MainCommander::BackOffPoint() const {
  const engine::Vector2 here = bot->transform()->position();
  // The point it was sent to: its target, or the item it went for.
  const engine::Vector2 target = lastDestination;
  // On the bot's own side of it, or on the other when that side is a wall.
  const float side = here.x >= target.x ? 1.0f : -1.0f;
  // For a target at (10, 2) and a bot at x = 8, side is -1: (7, 2) is tried first, then (13, 2).
  // If neither cell is walkable, or there is no grid, the result is (7, 2).
  for (const float s : {side, -side}) {
    const engine::Vector2 point{target.x + s * kBackOffDistance, target.y};
    const Path::Node* node = bot->grid ? bot->grid->NodeFromWorldPoint(point) : nullptr;
    if (node && node->walkable) return point;
  }
  return {target.x + side * kBackOffDistance, target.y};
}

// Call it once per decision: it compares position and target health with those stored by the
// preceding call, then overwrites them. A second call right after would find the bot unmoved and
// count an extra pass.
bool MainCommander::StuckOnPath() {
  if (!bot) return false;
  const engine::Vector2 here = bot->transform()->position();
  const float health = targetForCombat ? targetForCombat->TargetHealth() : -1;
  const bool still = engine::Vector2::Distance(here, lastDecisionPosition_) < kStuckDistance;
  // No target reads as -1, so losing a target that had health left also counts as a drop and
  // restarts the count.
  const bool hurting = health < lastTargetHealth_;
  lastDecisionPosition_ = here;
  lastTargetHealth_ = health;
  if (!bot->IsPathFollow() || !still || hurting || bot->PathLength() < 1) {
    stuckDecisions_ = 0;
    return false;
  }
  // Three unmoved passes in a row count 1, 2, 3, and the third reports the bot stuck. The count
  // then returns to 0, so the next report needs three more.
  if (++stuckDecisions_ < kStuckDecisions) return false;
  stuckDecisions_ = 0;
  engine::Log::Info(
      "The bot got nowhere on its path for " + std::to_string(kStuckDecisions) + " s; it " +
      (bot->PathLength() >= 2 ? "takes a detour past the path's first corner" : "backs off to come at its goal again"));
  return true;
}

// The bot is tested again after the step, before its gun is asked about. The wait for a gun also
// ends when the bot dies or the database goes, so the coroutine can't hang on an empty level.
engine::Routine MainCommander::ScriptedRoutine() {
  while (bot && bot->alive) {
    ScriptedStep();
    if (!bot || !bot->alive) break;
    // The first step waits for a gun to lie on the level.
    if (!bot->IsBotHasGun() && !isFindGunOneTime && db && db->weapons.empty())
      co_await engine::Until([this] { return !db || !db->weapons.empty() || !bot || !bot->alive; });
    co_await engine::Seconds(1);
  }
}

// --- The record ----------------------------------------------------------------------------------

bool MainCommander::MoreThenTenGames() {
  // This test has an effect: from the threshold on, every call applies the normal settings again,
  // including those WeaponSearch makes while armed.
  if (assetManager.asset.gameWithBotPlayed < Data::AIEasy::kNormalFromGames) return false;
  assetManager.SetNormalSettings();
  return true;
}

// Injected settings win over the match's, and the object's own scene over the active one. The
// level is found by comparing its LevelName with the scene's name.
void MainCommander::OverrideAsset() {
  const Settings* s = settings ? settings : FallbackSettings();
  const engine::Scene* scene = gameObject()->scene();
  if (!scene) scene = engine::SceneManager::GetActiveScene();
  const std::string levelName = scene ? scene->name() : std::string();
  const StoryLevel* level = nullptr;
  if (s)
    for (const StoryLevel& l : s->storyModeSettings.story)
      if (l.LevelName == levelName) level = &l;
  if (!level) {
    engine::Log::Error("The story level " + levelName + " is not in the story list; the bot keeps its difficulty");
    return;
  }
  const BotDifficulties& d = level->botDifficulties;
  // Copying the whole record first keeps the fields a story level doesn't set, such as the count
  // of games played.
  Data::AIEasy values = assetManager.asset;
  values.targetShootingOffset = d.targetShootingOffset;
  values.aimRateInSeconds = d.aimRateInSeconds;
  values.meleePunchRate = d.meleePunchRate;
  values.checkForBetterGun = d.checkForBetterGun;
  values.checkForShields = d.checkForShields;
  values.checkForBoost = d.checkForBoost;
  values.checkForFirstAidKit = d.checkForFirstAidKit;
  values.canAttackMelee = d.canAttackMelee;
  assetManager.Override(values);
  // Health and speed belong to the bot's body, not to the record, so they are set on it directly.
  if (Bot* b = bot.get()) {
    b->SetHealth(d.botHealth);
    b->iMove.horSpeed = d.botSpeed;
  }
}

// --- Decisions -----------------------------------------------------------------------------------

void MainCommander::Decide() {
  // Priority runs from a gun for empty hands, through shield, boost and first-aid kit, to the
  // target. The tests ask just whether an item lies there; the difficulty switches are checked
  // later in ItemSearch. A switched-off shield therefore leads on to WeaponSearch, not to the
  // boost test.
  if (!bot || !db) return;
  const bool armed = bot->IsBotHasGun();
  // A dead combat target is replaced (deathmatch respawns bring new ones).
  if (armed && (!targetForCombat || targetForCombat->TargetHealth() <= 0 ||
                (targetForCombat->GetHealth() && !targetForCombat->GetHealth()->Alive()))) {
    targetForCombat = bot->targeting->GetTargetForShoot();
    targetForMovement = targetForCombat ? targetForCombat->transform() : nullptr;
  }
  if (!armed && db->IsGunExistInDB())
    WeaponSearch();
  else if (db->GetClosestShield(bot->transform()->position()))
    ShieldSearch();
  else if (db->GetClosestBoost(bot->transform()->position()))
    BoostSearch();
  else if (db->GetClosestFirstAid(bot->transform()->position()))
    FirstAidKitSearch();
  else if (!armed)
    MeleeTargetSearch();
  else
    ArmedTargetSearch();
}

// A missing item, bot, grid or node counts as unreachable, so callers may pass a null search
// result.
bool MainCommander::Walkable(const engine::Component* item) const {
  if (!item || !bot || !bot->grid) return false;
  const Path::Node* node = bot->grid->NodeFromWorldPoint(item->transform()->position());
  return node && node->walkable;
}

// Searches and detours both go through here, which keeps lastDestination in step with the request
// BackOffPoint relies on.
void MainCommander::GoTo(engine::Vector2 point) {
  lastDestination = point;
  if (bot) bot->FindPathToPoint(point);
}

// Tries a new gun, then the remembered one, then a better one for an armed bot; whatever fails
// falls through to the target. It is also the fallback of the three item searches, so it can be
// entered armed.
void MainCommander::WeaponSearch() {
  if (!bot || !db) return;
  const bool armed = bot->IsBotHasGun();
  const bool guns = db->IsGunExistInDB();
  if (guns && !armed && !hashedGun) {
    engine::Component* gun = bot->targeting->GetGun();
    if (Walkable(gun)) {
      commandType = Command::WeaponSearch;
      hashedGun = gun;
      GoTo(gun->transform()->position());
      return;
    }
  }
  // A remembered gun is kept even if another is now nearer, which stops the bot from turning back
  // and forth between two guns.
  if (guns && !armed && hashedGun && Walkable(hashedGun.get())) {
    commandType = Command::WeaponSearch;
    GoTo(hashedGun->transform()->position());
    return;
  }
  if (guns && armed && MoreThenTenGames()) {
    BetterWeaponSearch();
    return;
  }
  MeleeTargetSearch();
}

// Looks afresh on each call and overwrites the remembered gun, unlike the search for a first gun.
void MainCommander::BetterWeaponSearch() {
  engine::Component* better = db ? db->GetBetterGun(bot->botGun.get()) : nullptr;
  if (better && Walkable(better)) {
    commandType = Command::WeaponSearch;
    hashedGun = better;
    GoTo(better->transform()->position());
    return;
  }
  ArmedTargetSearch();
}

// The reference to the remembered item lets one routine serve three members, and the member
// pointer selects the matching database query. On false, neither the command nor the destination
// has changed, so the caller can start another search.
bool MainCommander::ItemSearch(std::vector<engine::Ref<engine::Component>>& list,
                               engine::Ref<engine::Component>& hashed, Command command, bool enabled,
                               engine::Component* (BotDatabase::Database::*closest)(engine::Vector2)) {
  engine::Component* nearest = (db.get()->*closest)(bot->transform()->position());
  if (!list.empty() && !hashed) {
    if (nearest && Walkable(nearest) && enabled) {
      commandType = command;
      hashed = nearest;
      GoTo(nearest->transform()->position());
      return true;
    }
  } else if (!list.empty() && hashed && Walkable(hashed.get()) && enabled) {
    // Heads for the remembered item, not the nearest one.
    commandType = command;
    GoTo(hashed->transform()->position());
    return true;
  }
  return false;
}

// When there is no shield to walk to or the switch is off, the gun search takes over, and through
// it the target.
void MainCommander::ShieldSearch() {
  if (!ItemSearch(db->shields, hashedShield, Command::ShieldSearch, assetManager.asset.checkForShields,
                  &BotDatabase::Database::GetClosestShield))
    WeaponSearch();
}

void MainCommander::BoostSearch() {
  if (!ItemSearch(db->boosts, hashedBoost, Command::BoostSearch, assetManager.asset.checkForBoost,
                  &BotDatabase::Database::GetClosestBoost))
    WeaponSearch();
}

void MainCommander::FirstAidKitSearch() {
  if (!ItemSearch(db->firstAidKits, hashedFirstAidKit, Command::FirstAidKitSearch,
                  assetManager.asset.checkForFirstAidKit, &BotDatabase::Database::GetClosestFirstAid))
    WeaponSearch();
}

// Picks the target afresh and updates both target references together, so that movement and combat
// follow the same one.
void MainCommander::MeleeTargetSearch() {
  if (!bot || !bot->targeting) return;
  commandType = Command::TargetSearch;
  targetForCombat = bot->targeting->GetTargetForShoot();
  targetForMovement = targetForCombat ? targetForCombat->transform() : nullptr;
  if (targetForCombat) GoTo(targetForCombat->transform()->position());
}

// Walks a fixed step toward the target and leaves commandType as it was. With the default lengths,
// a bot at (0,0) and a target at (20,0) give (5,0) for an acid gun and (10,0) for another gun.
void MainCommander::ArmedTargetSearch() {
  if (!bot || !bot->targeting) return;
  const Targets::Target* t = bot->targeting->GetTargetForShoot();
  if (!t) return;
  const engine::Vector2 to = t->transform()->position() - transform()->position();
  const engine::Vector2 u = to.sqrMagnitude() > 0 ? to.normalized() : engine::Vector2{};
  const IBotGun* gun = bot->HeldGun();
  const float step = gun && gun->GetWeaponType() == WeaponType::AcidGun ? DistanceForAcidGun : anyOtherGunDistance;
  GoTo(bot->transform()->position() + u * step);
}

void MainCommander::FailureSetup() {
  hashedGun = hashedBoost = hashedShield = hashedFirstAidKit = nullptr;
  // After a failed path to the target, asking at once would repeat the same request; the next pass
  // of the loop does it instead.
  if (commandType != Command::TargetSearch) MeleeTargetSearch();
}

// The gun is forgotten whoever took it. With the default radius of 5, an unarmed bot turns on an
// armed taker 4 away at once, but leaves one 6 away to its next decision.
void MainCommander::WeaponGopStop(Targets::Target* taker) {
  hashedGun = nullptr;
  if (!taker || !bot) return;
  const float d = engine::Vector2::Distance(taker->transform()->position(), bot->transform()->position());
  if (d <= distance && taker->HasGun() && !bot->IsBotHasGun()) MeleeTargetSearch();
}

// --- The scripted routine ------------------------------------------------------------------------

void MainCommander::ScriptedStep() {
  if (!bot || !db) return;
  if (!bot->IsBotHasGun() && !isFindGunOneTime) {
    if (!db->weapons.empty()) {
      if (bot->IsBotHasGun())
        commandType = Command::TargetSearch;
      else if (commandType == Command::WeaponSearch)
        ScriptedWeaponSearch();
    }
  } else if (bot->IsBotHasGun() && !isBotLostGun) {
    MeleeTargetSearch();
  }
  // Once set, this closes the gun-seeking branch above for good, even if the bot is unarmed later.
  if (bot->IsBotHasGun()) isFindGunOneTime = true;
}

// A remembered gun is walked to without another walkable test; the test is made when it is first
// chosen. With none remembered and none reachable, the bot goes for its target.
void MainCommander::ScriptedWeaponSearch() {
  engine::Component* nearest = db->IsGunExistInDB() ? bot->targeting->GetGun() : nullptr;
  if (nearest && !hashedGun && Walkable(nearest)) {
    commandType = Command::WeaponSearch;
    hashedGun = nearest;
    GoTo(nearest->transform()->position());
  } else if (!hashedGun) {
    MeleeTargetSearch();
  } else {
    commandType = Command::WeaponSearch;
    GoTo(hashedGun->transform()->position());
  }
}

}  // namespace Brawler::ArtificialIntelligence::Commands
