#pragma once
// A bot's brain. Once a second it decides where the bot walks: to a gun while unarmed, to a shield,
// boost or first-aid kit lying on the level, or toward its target; the walk is a grid path. While the
// path is followed the body fires or punches through the fire and melee commands. The difficulty
// record and a story level's override come with it.
#include <memory>

#include "bots/BotAssetManager.h"
#include "bots/Commands.h"
#include "foundation/Settings.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::ArtificialIntelligence {
class Bot;
namespace BotDatabase {
class Database;
}
}  // namespace Brawler::ArtificialIntelligence

namespace Brawler::ArtificialIntelligence::Commands {

class MainCommander : public engine::Component {
 public:
  Command commandType = Command::WeaponSearch;
  engine::Ref<Bot> bot;
  engine::Ref<BotDatabase::Database> db;
  /// Radius of the reaction to the player taking the gun this bot was running for.
  float distance = 5;
  /// Step toward the target while holding an acid gun, and any other gun.
  float DistanceForAcidGun = 5;
  float anyOtherGunDistance = 10;
  engine::Ref<Targets::Target> targetForCombat;
  engine::Ref<engine::Transform> targetForMovement;
  bool useCustomSetup = false, useCustomSecondSetup = false;
  engine::Ref<engine::Component> hashedGun, hashedBoost, hashedShield, hashedFirstAidKit;
  Data::BotAssetManager assetManager;
  Settings* settings = nullptr;
  bool isFindGunOneTime = false, isBotLostGun = false, isWalkFromPlayerOneTime = false;

  template <class V>
  void Fields(V& v) {
    v("distance", distance);
    v("DistanceForAcidGun", DistanceForAcidGun);
    v("anyOtherGunDistance", anyOtherGunDistance);
    v("useCustomSetup", useCustomSetup);
    v("useCustomSecondSetup", useCustomSecondSetup);
  }

  /// The settings the story difficulty is read from (the match's when none is given).
  void SetSettings(Settings* given) { settings = given; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// True from twenty bot appearances on; then the record takes the normal settings for good.
  bool MoreThenTenGames();
  /// Lays the current story level's difficulty over the record and sets the bot's health and speed.
  void OverrideAsset();
  /// The path failed: forget every remembered item and, unless seeking the target, seek it.
  void FailureSetup();
  void WeaponGopStop(Targets::Target* taker);
  void BoostGopStop() { hashedBoost = nullptr; }
  void ShieldGopStop() { hashedShield = nullptr; }
  void FirstAidKitGopStop() { hashedFirstAidKit = nullptr; }
  /// Neither or both custom flags: the brain makes decisions.
  bool MakesDecisions() const { return useCustomSetup == useCustomSecondSetup; }

  // --- One decision and its searches ---
  void Decide();
  void WeaponSearch();
  void BetterWeaponSearch();
  void ShieldSearch();
  void BoostSearch();
  void FirstAidKitSearch();
  void MeleeTargetSearch();
  void ArmedTargetSearch();
  void ScriptedStep();
  void ScriptedWeaponSearch();

  /// The point the bot was last sent to.
  engine::Vector2 lastDestination;

 private:
  engine::Routine StartRoutine();
  engine::Routine DecisionLoop();
  engine::Routine ScriptedRoutine();
  /// The node under a pickup can be walked to.
  bool Walkable(const engine::Component* item) const;
  void GoTo(engine::Vector2 point);
  /// One of the three kit-like searches: its list, remembered item, command and switch.
  bool ItemSearch(std::vector<engine::Ref<engine::Component>>& list, engine::Ref<engine::Component>& hashed,
                  Command command, bool enabled, engine::Component* (BotDatabase::Database::*closest)(engine::Vector2));
  /// A bot that walks its path without getting anywhere and without hurting its target for
  /// kStuckDecisions decisions in a row is stuck; it then walks a detour to its end before it decides
  /// again (a new decision would pull it straight back). With a path of two points or more (a waypoint
  /// straight below it, through the platform it stands on) the detour goes past the path's first
  /// corner. With one point it is at its target already and gets no nearer: standing on the target's
  /// head punching down, or wedged between the target and a low platform; it backs off and comes again.
  bool StuckOnPath();
  engine::Vector2 PastFirstCorner() const;
  /// kBackOffDistance beside the point it was sent to, on the bot's side (the other side when that
  /// is a wall).
  engine::Vector2 BackOffPoint() const;
  static constexpr int kStuckDecisions = 3;
  static constexpr float kStuckDistance = 0.5f;
  static constexpr float kBackOffDistance = 3.0f;
  engine::Vector2 lastDecisionPosition_;
  float lastTargetHealth_ = -1;
  int stuckDecisions_ = 0;
  /// Decisions left that the detour is followed without a new decision.
  int detourDecisions_ = 0;
  bool failureSubscribed_ = false;
  unsigned long failureId_ = 0;
};

}  // namespace Brawler::ArtificialIntelligence::Commands
