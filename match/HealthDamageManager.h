#pragma once
// The match scene's ledger of fighters. It keeps one health entry and one damage entry per
// registered fighter, books every hit before it is applied (who dealt how much to whom, who hit a
// fighter last), counts kill statistics, and when a fighter's health reaches zero decides the round:
// online by whose fighter died, in a deathmatch through its DeathmatchManager, otherwise by counting
// dead bots. At the end of a round it turns the local player's damage dealt and health kept into
// reward points.
#include <memory>
#include <string>
#include <vector>

#include "fighters/Health.h"
#include "fighters/IHealthDamageManager.h"
#include "fighters/IOneMoreChance.h"
#include "fighters/Target.h"
#include "match/HealthUISetter.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkView.h"

namespace Brawler {
struct Settings;
class GunPosition;
}  // namespace Brawler

namespace Brawler::Matches {
class HealthUI;
class ResultsHandler;
class MultiplayerManager;
class TwoPlayerGunFix;
class DeathmatchManager;
}  // namespace Brawler::Matches

namespace Brawler::Managers {

/// A fighter's health entry: its head-up panel (drawn by the health display), its Health and the
/// value last written into the panel.
struct HealthStruct {
  engine::Ref<engine::GameObject> healthUI;
  engine::Ref<HealthSystem::Health> healthClass;
  float lastHealth = 0;
};

/// A fighter's damage entry.
struct DamageStruct {
  float damageDealt = 0;
  /// Who hit this fighter last (none 5 s after the hit).
  engine::Ref<Targets::Target> lastPlayerHit;
  engine::Coroutine lastHitRoutine;
  /// Deathmatch kill/death points.
  int kdPoints = 0;
};

class HealthDamageManager : public engine::Component,
                            public HealthSystem::IHealthDamageManager,
                            public engine::NetworkRpcReceiver {
 public:
  /// The fixed id of the ledger's networked view in every level scene.
  static constexpr int kViewId = 3;
  /// How long a hitter is remembered as the last one.
  static constexpr float kLastHitSeconds = 5.0f;

  /// One registered fighter: the key and both of its entries, in registration order.
  struct Entry {
    engine::Ref<Targets::Target> target;
    Targets::Target* key = nullptr;  // the fighter this entry was made for (never dereferenced once gone)
    HealthStruct health;
    DamageStruct damage;
    /// This fighter's death was counted (a dead body that is hit again dies no second time).
    bool deathCounted = false;
    /// The listener on the fighter's Health that keeps its panel up to date.
    engine::Event<float>::Id healthListener = 0;
  };

  // --- Fields (designer values first) ---
  float shakeValue = 0.2f;
  float shakeTime = 0.3f;
  float healthUpdateSpeed = 5.0f;
  /// Tutorial levels book no hit, and killing bots never ends the round.
  bool tutorial = false;
  engine::Ref<Targets::Target> currentPlayerTarg;
  std::vector<Entry> entries;
  bool finished = false;
  engine::Ref<engine::NetworkView> networkView;
  bool firstBlood = false;
  bool allTargets = false;
  int playerCount = 2;
  int botsKilled = 0;
  /// The head-up panels' places (ordinary and deathmatch) and the sprites of panels and marks.
  Matches::HealthUIPositions basicUI;
  Matches::HealthUIPositions deathmatchUI;
  Matches::HealthUISprites sprites;

  template <class V>
  void Fields(V& v) {
    v("shakeValue", shakeValue);
    v("shakeTime", shakeTime);
    v("healthUpdateSpeed", healthUpdateSpeed);
    v("tutorial", tutorial);
    v("basicUILeftParent", basicUI.left.parent);
    v("basicUILeftPrefab", basicUI.left.prefab);
    v("basicUIRightParent", basicUI.right.parent);
    v("basicUIRightPrefab", basicUI.right.prefab);
    v("deathmatchUILeftParent", deathmatchUI.left.parent);
    v("deathmatchUILeftPrefab", deathmatchUI.left.prefab);
    v("deathmatchUIRightParent", deathmatchUI.right.parent);
    v("deathmatchUIRightPrefab", deathmatchUI.right.prefab);
    v("premiumNoWinImage", sprites.premiumNoWinImage);
    v("premiumWinImage", sprites.premiumWinImage);
    v("vipFill", sprites.vipFill);
    v("vipFillBG", sprites.vipFillBG);
    v("fillImg", sprites.fillImg);
    v("fillBGImg", sprites.fillBGImg);
    v("notWinImage", sprites.notWinImage);
    v("winImage", sprites.winImage);
    v("thisMark", sprites.thisMark);
  }

  HealthDamageManager();
  ~HealthDamageManager() override;

  void Construct(Matches::ResultsHandler* results, Matches::TwoPlayerGunFix* twoPlayerGunFix,
                 Matches::MultiplayerManager* mm);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- IHealthDamageManager ---
  bool Deal(const HealthSystem::Hit& hit) override;
  void UpdateHealth(Targets::Target* targ) override;
  void UpdateDamageAmount(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage) override;
  bool IsTutorial() const override { return tutorial; }
  engine::NetworkView* ThisNetworkView() const override { return networkView.get(); }
  /// "UpdateDamageAmountNetwork": the master client's booking, by view ids (-2: no dealer).
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void UpdateDamageAmountNetwork(int dealerID, int takerID, float damage, const engine::RpcInfo& info);

  /// A fighter came into the match (spawned, or placed in the level): it gets its entries; once the
  /// table is full (a deathmatch respawn) it takes over the dead fighter's of the same kind and hero.
  void OnSpawn(Targets::Target* target);
  void AnimateHP(Targets::Target* targ);
  void UpdateCurrentPlayerTarget();
  /// The local player's health and damage dealt; -1 without a local fighter or its entry.
  float GetCurrentPlayerHealth() const;
  float GetCurrentPlayerDamage() const;
  /// The reward points of the finished round.
  int GetCurrentPoints() const;

  Entry* Find(const Targets::Target* target);
  const Entry* Find(const Targets::Target* target) const;
  /// The entry's head-up panel; none while it has no panel.
  static Matches::HealthUI* Panel(const Entry& entry);
  /// The registered fighters, in the table's order (gone ones left out).
  std::vector<Targets::Target*> Targets() const override;
  Matches::DeathmatchManager& Deathmatch() { return *deathmatch; }
  Matches::ResultsHandler* Results() const { return results; }
  Matches::MultiplayerManager* Multiplayer() const { return mm; }

  /// The fighters expected in the match for a session (the tutorial scene with two bots expects 3).
  static int ExpectedFighters(bool online, int roomPlayers, int sessionType, int botCount, int storyEnemies,
                              const std::string& sceneName);

 private:
  void BookWithoutDealer(Targets::Target* taker, float damage);
  /// The entry follows its fighter's Health: the fighter reaches this ledger through it, and the
  /// panel is told each new health value.
  void Follow(Entry& entry);
  void Unfollow(Entry& entry);
  void ShowHealth(Entry& entry, float health);
  void KillStatistics(Targets::Target* dealer, Targets::Target* taker, bool trapKill);
  engine::Routine ClearLastHit(Targets::Target* taker);
  bool IsLocalPlayer(const Targets::Target* target) const;

  // Components of the same level scene, injected: they live exactly as long as this one.
  Matches::ResultsHandler* results = nullptr;
  Matches::TwoPlayerGunFix* twoPlayerGunFix = nullptr;
  Matches::MultiplayerManager* mm = nullptr;
  std::unique_ptr<Matches::DeathmatchManager> deathmatch;
  std::unique_ptr<Matches::HealthUISetter> healthUISetter;
  /// The one-more-chance offer of the scene, looked up when the ledger starts (none: every hit applies).
  engine::Ref<HealthSystem::IOneMoreChance> oneMoreChance;
};

}  // namespace Brawler::Managers
