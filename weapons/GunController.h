#pragma once
// A gun on the arena: a physical object that lies on the ground until a fighter's body touches it,
// is then held by that fighter's GunPosition and fires while its holder pulls the trigger. Its kind's
// data asset (GunObject) says how: single volleys or bursts with a rest, a spin-up, the spread, the
// projectile from the pool. The holder's upgrades change the timing and the bullets. Online the
// holder's device pulls the trigger and both devices seed the shot's spread alike; the master client
// alone sends the shots of a burst. A gun nobody takes fades out; a punch knocks it loose.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bots/IBotGun.h"
#include "fighters/GunPosition.h"
#include "fighters/IHeldGun.h"
#include "foundation/AudioFiles.h"
#include "foundation/RandomSeed.h"
#include "foundation/UpgradesList.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ImpulseSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Weapons {

struct GunObject;
class AimController;
class CollisionEffectsController;

/// Put by a gun on its not-taken effect: when the effect's particles have stopped while
/// `onCallback` is set, it switches the gun off.
class DisableGunEffect : public engine::Component {
 public:
  bool onCallback = false;
  engine::Ref<engine::GameObject> gun;
  /// The effect's particle system has stopped.
  void OnParticleSystemStopped();
};

class GunController : public engine::Component,
                      public IHeldGun,
                      public ArtificialIntelligence::IBotGun,
                      public engine::NetworkRpcReceiver {
 public:
  enum class rotType : int { type1 = 0, type2 = 1, type3 = 2 };
  /// A gun below this height has fallen out of the level.
  static constexpr float kFallOutY = -30.0f;
  /// How long a knocked-loose gun keeps its collider off.
  static constexpr float kTakeCooldown1 = 0.2f;

  // --- Set with the template ---
  bool disableAfterSpawn = true;
  /// The name of the kind's data asset.
  std::string asset;
  engine::Ref<engine::Transform> shootPoint;
  engine::Ref<engine::Transform> shellPosition;
  engine::Ref<engine::ParticleSystem> notTakenEffect;
  engine::Ref<engine::ParticleSystem> flash;
  bool rotateFlash = false;
  rotType rotationType = rotType::type1;
  engine::Ref<engine::ParticleSystem> flashParticleToRotate;

  // --- Run time ---
  engine::Ref<GunPosition> gp;
  float time = 0;
  bool canShoot = true;
  bool canBeTaken = true;
  float shootDelay = 0;
  /// The holder side's upgrades of this kind (all zero without a record).
  Upgrades::WeaponUpgradeData upgrades;
  bool hasUpgrades = false;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::SpriteRenderer> rend;
  std::vector<engine::Ref<engine::Collider2D>> colliders;
  engine::Ref<engine::NetworkView> pView;
  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::ImpulseSource> impulse;
  /// How long a shot of the local fighter shakes the device (with the profile's vibration on).
  static constexpr long kShotVibrationMs = 30;
  float flashStartRot = 0;
  bool _hasFlash = false;
  Clip shootAudio;
  engine::Ref<DisableGunEffect> disableGunEffect;
  engine::Ref<AimController> aim;
  engine::Event<> GunTaken;
  engine::Event<> AfterPunchDrop;
  /// Shots fired by this gun (each volley or burst shot), for tests.
  int shotsFired = 0;

  template <class V>
  void Fields(V& v) {
    v("disableAfterSpawn", disableAfterSpawn);
    v("asset", asset);
    v("shootPoint", shootPoint);
    v("shellPosition", shellPosition);
    v("notTakenEffect", notTakenEffect);
    v("flash", flash);
    v("rotateFlash", rotateFlash);
    v("rotationType", rotationType);
    v("flashParticleToRotate", flashParticleToRotate);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// "Fire", "Bullet", "SetBulletPropsNet", "CollisionControlNetwork".
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  const GunObject* Asset() const { return asset_.get(); }
  /// Uses the upgrades of the side of player `id` (online an actor number, offline 0 the player).
  void SetUpgrades(int id);
  void Fire(engine::Vector2 joystick, int seed);
  void Bullet(engine::Vector2 joystick, int seed);
  void SetBulletProps(CollisionEffectsController& bullet, engine::Vector2 joystick);
  void SetBulletPropsNet(int id, engine::Vector2 joystick);
  void CollisionControl(engine::Collider2D* other);
  void CollisionControlNetwork(int id);
  void Shell();
  void Flash();
  /// Puts the gun back into its free state (on enable and when knocked loose).
  void ResetGun();
  void StopFadeOut();
  /// The muzzle's world position.
  engine::Vector2 MuzzlePosition() const;
  /// The way the muzzle points now (mirroring included).
  engine::Vector2 MuzzleDirection() const;
  /// The flash's start rotation in degrees for a held gun turned `z` degrees, mirrored or not.
  static float FlashRotation(rotType type, float z, bool mirrored, float flashStartRot);
  /// The bullet layer for a holder on `holderLayer` (unchanged for any other layer).
  static int BulletLayer(int holderLayer, int bulletLayer);
  /// The seconds between shots and the rest after a burst, upgrades included.
  float ShotInterval() const;
  float BurstRest() const;
  int ShotsPerBurst() const;
  int BulletsPerShot() const;
  float HalfSpread() const;
  void SetColliders(bool on);

  // --- IHeldGun ---
  WeaponType Kind() const override;
  bool IsShootCooldown() const override;
  void SetAfterPunchState(bool release) override;
  void SetAim(bool b) override;
  GunPosition* Holder() const override { return gp.get(); }
  int GunViewId() const override { return pView ? pView->ViewId() : 0; }

  // --- IBotGun ---
  WeaponType GetWeaponType() const override { return Kind(); }
  float BulletDamage() const override;
  float FireRate() const override { return ShotInterval(); }
  bool CanShoot() const override { return !IsShootCooldown(); }

 private:
  engine::Routine BurstFire();
  engine::Routine ShootBullet(engine::Vector2 joystick);
  engine::Routine NewTake();
  engine::Routine DisableGun();
  void SpinUpSound(bool held, float step);
  void IgnoreOwnShield(CollisionEffectsController& bullet);
  bool HolderIsLocal() const;
  engine::Vector2 Aim(engine::Vector2 joystick) const;

  std::shared_ptr<const GunObject> asset_;
  engine::Coroutine burstFire_, shootBullet_, newTake_, disableGun_;
  std::minstd_rand seeds_{RandomSeed()};
};

}  // namespace Brawler::Weapons
