#pragma once
// The hero specials: one component on every fighter, acting by its hero's special (the damage rule
// asks it on every hit, fighters/ISpecials.h), and the Witcher's and Wonder Woman's own shields.
// Every number comes from the tuning asset's `specials`.
//   Aquaman      a water shield rises once, when his health first falls to `healthToEnable`; it
//                takes `shieldAbsorb` percent of each hit until its `shieldHealth` is spent.
//   Witcher      whenever a shield or boost starts on him: `witcherHealthBonus` health and, unless
//                it is up, a shield for `witcherShieldTime` seconds that ignores every hit.
//   WonderWoman  every `hitsToBlock`-th hit raises a shield that ignores the next hit reaching her.
//   Rick         a hit that leaves him at 20 or less pulls him into a portal and out at a free place
//                (immune meanwhile); healing above 20 re-arms it. Only a living Rick teleports.
//   Deadpool     heals `hpToHeal` every `healDeltaTime` seconds until he dies.
//   PoisonIvy    her punches poison (the fists and Health do it).
// Online, Rick's teleport is decided by the fighter's owner ("Teleport"); the rest runs on each device.
#include <memory>
#include <vector>

#include "fighters/Health.h"
#include "fighters/ISpecials.h"
#include "foundation/SpecialType.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Matches {
class SpawnInLevelBounds;
}

namespace Brawler::Weapons {

class WitcherShield;
class WonderShield;

class SpecialsCon : public engine::Component, public HealthSystem::ISpecials, public engine::NetworkRpcReceiver {
 public:
  /// The health at or below which Rick teleports (and above which healing re-arms it).
  static constexpr float kRickHealth = 20;
  /// The portal opens this far to the right of the fighter.
  static constexpr float kPortalOffsetX = 2.3f;

  SpecialType specialType = SpecialType::none;
  engine::Ref<HealthSystem::Health> health;
  float aquaManShieldHealth = 0;
  engine::Ref<engine::GameObject> aquaShield;
  engine::Ref<engine::ParticleSystem> aquaShieldPs;
  int damageCounter = 0;
  engine::Ref<WonderShield> wwShield;
  engine::Ref<Weapons::WitcherShield> witcherShield;
  bool rickTeleported = false;
  bool isRickTeleporting = false;
  std::unique_ptr<Matches::SpawnInLevelBounds> spawnInLevelBounds;
  /// Where the last teleport ended (for tests and the report).
  engine::Vector2 lastTeleport{0, 0};
  int teleports = 0;
  /// How often the special has acted on this fighter (for tests and the report): the water shield
  /// rising, a Witcher or Wonder shield going up, a teleport, a heal that restored health. Jack's
  /// shots and Harley's throws are counted by their own components.
  int acts = 0;

  template <class V>
  void Fields(V& v) {
    v("specialType", specialType);
  }

  SpecialsCon();
  ~SpecialsCon() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// "Teleport", from the fighter's owner.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  // --- ISpecials ---
  HealthSystem::SpecialKind Kind() const override;
  float AquaMan(float damageTaken) override;
  bool WitcherShieldUp() const override;
  bool IsRickTeleporting() const override { return isRickTeleporting; }
  bool WonderShieldUp() const override;
  void DisableWonderShield() override;
  void WonderWomanShield() override;
  bool RickTeleported() const override { return rickTeleported; }
  void SetRickTeleported(bool value) override { rickTeleported = value; }
  void RickTeleport() override;
  bool AquaManShieldMade() const override { return static_cast<bool>(aquaShield); }
  void SetAquaManShield() override;
  void DisableWaterShield() override;
  void CancelDeadpoolHeal() override { CancelInvoke("DeadpoolHeal"); }

  void DeadpoolHeal();
  void WitcherShield();
  /// Starts the pull into the portal and out at `newPos` (the handler of "Teleport").
  void Teleport(engine::Vector2 newPos);
  void TeleportCall(engine::Vector2 newPos, const engine::RpcInfo& info);
  /// The point lies inside the level's bounding shape (anywhere, in a level without one).
  bool InsideLevel(engine::Vector2 point) const;

 private:
  engine::Routine TeleportRoutine(engine::Vector2 newPos);
  /// Places a pooled copy at the fighter's effect point with its rotation, on the fighter.
  engine::GameObject* SpawnOnFighter(const engine::PrefabRef& prefab, bool parent);
  bool IsAlive() const;
};

/// Gives the Witcher his bonus when a shield or boost starts on him.
class WitcherBonusMultiplicator {
 public:
  static float HeraltBonus(HealthSystem::Health* health);
};

/// The Witcher's shield: up for `witcherShieldTime` seconds (collider on, effect playing); a bullet
/// that hits it is removed. Its object switches off when it ends, so the pool gets it back.
class WitcherShield : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> hitPS, ps;
  engine::Ref<engine::Collider2D> col;

  template <class V>
  void Fields(V& v) {
    v("hitPS", hitPS);
    v("ps", ps);
  }

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  /// A shield worn on a fighter is a trigger (a solid one would push its own wearer's limbs).
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void DisableShield();
  bool Up() const { return col && col->enabled() && gameObject()->activeInHierarchy(); }

 private:
  void Touched(engine::GameObject* other);
};

/// Wonder Woman's shield: ignores the next hit that reaches her, or goes down by itself after
/// `hitsToDisable` counted collisions. Its object switches off when it ends, so the pool gets it back.
class WonderShield : public engine::Component {
 public:
  int hitsToDisable = 3;
  int hitCounter = 0;
  engine::Ref<engine::ParticleSystem> ps;
  engine::Ref<engine::Collider2D> col;
  bool nextReturn = false, returned = false;

  template <class V>
  void Fields(V& v) {
    v("hitsToDisable", hitsToDisable);
    v("ps", ps);
  }

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void DisableShield();
  bool Up() const { return col && col->enabled() && gameObject()->activeInHierarchy(); }
  /// Whether the object is what the shield counts (bullets other than life-time ones), else the
  /// first such contact only turns it.
  void Touched(engine::GameObject* other);
};

}  // namespace Brawler::Weapons
