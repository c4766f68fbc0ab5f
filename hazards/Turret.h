#pragma once
// A turret: once the round has started and it is armed (no plates, or a plate pressed; one armed flag
// shared by every turret of the scene), it swings its barrel along its curve and fires pooled
// projectiles that belong to no fighter, at a steady rate (`freeShot`) or at the times of its curve's
// keys but the last (`atKeys`), until the round's end. Only the master client (offline: this device)
// times and aims; each shot reaches both devices as "Fire", and the barrel's angle is streamed, so
// both fire along the same barrel.
#include <vector>

#include "foundation/AudioFiles.h"
#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler {
class OnOffButton;
}
namespace Brawler::Matches {
class GameplayBools;
}

namespace Brawler::Guns {

enum class TurretType : int { freeShot = 0, atKeys = 1 };

class Turret : public engine::Component, public engine::NetworkRpcReceiver, public engine::NetworkObservable {
 public:
  TurretType type = TurretType::freeShot;
  std::vector<engine::Ref<OnOffButton>> buttons;
  bool moveWhilePressed = false;
  engine::Ref<engine::Transform> shootPoint;
  engine::Ref<engine::Transform> shellPosition;
  engine::Ref<engine::Transform> gun;
  float curveDelay = 0;
  engine::AnimationCurve curve;
  float maxAngle = 45;
  float curveSpeed = 1;
  engine::PrefabRef bulletPrefab;
  engine::PrefabRef shellPrefab;
  engine::Ref<engine::ParticleSystem> flash;
  engine::Ref<engine::ParticleSystem> systemToRotate;
  float fireRate = 1;
  float bulletSpeed = 10;
  Clip shootAudio;

  // --- Run time ---
  float time = 0;
  float startRot = 0;
  float curveTime = 0;
  engine::Ref<engine::NetworkView> networkView;
  float startZ = 0;
  std::vector<engine::Keyframe> keyframes;
  int thisFrame = 0;
  float completeCurveTime = 0;
  int completeCurveMod = 0;
  float mainTime = 0;
  Matches::GameplayBools* gpBools = nullptr;
  bool turretActivation = false;
  /// Shots fired on this device, and the shots skipped for want of a projectile.
  int shots = 0;
  int skipped = 0;

  template <class V>
  void Fields(V& v) {
    v("turretType", type);  // "type" names the component in data
    v("buttons", buttons);
    v("moveWhilePressed", moveWhilePressed);
    v("shootPoint", shootPoint);
    v("shellPosition", shellPosition);
    v("curveDelay", curveDelay);
    v("curve", curve);
    v("maxAngle", maxAngle);
    v("curveSpeed", curveSpeed);
    v("bulletPrefab", bulletPrefab);
    v("shellPrefab", shellPrefab);
    v("flash", flash);
    v("systemToRotate", systemToRotate);
    v("fireRate", fireRate);
    v("bulletSpeed", bulletSpeed);
    v("shootAudio", shootAudio);
  }

  void Construct(Matches::GameplayBools* bools) { gpBools = bools; }
  void Start() override;
  void Update() override;
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) override;

  void CheckButtons();
  void FireAtKeys();
  /// One shot on this device: shell, flash, bullet.
  void Fire();
  /// The barrel's angle for a curve time.
  float BarrelAngle(float atCurveTime) const;
  /// The match flags this turret reads (its own in a scene without a match, started at once).
  Matches::GameplayBools& Bools();

 private:
  void Shoot();
  void Shell();
  void Flash();
  void Bullet();
  void TurnBarrel(float atCurveTime);
  bool shootAudioChecked_ = false;
  int droppedStates_ = 0;
};

}  // namespace Brawler::Guns

template <>
struct Brawler::EnumNames<Brawler::Guns::TurretType> {
  static constexpr std::array<const char*, 2> names = {"freeShot", "atKeys"};
};
