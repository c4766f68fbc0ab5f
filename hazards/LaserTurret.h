#pragma once
// A laser turret: it rests `timeRest` seconds and a frame, then fires a beam (`LaserLine`) from its
// muzzle along the muzzle's up axis to the first obstacle for `timeShooting` seconds and a frame, and
// rests again, for as long as the scene lives. Only the master client (offline: this device) runs the
// cycle, once the round has started online; each beam reaches both devices as "ShootMethod". A beam
// that cannot be had (no free copy in the pool, a template without a beam) is skipped: the next rest
// begins.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Matches {
class GameplayBools;
}

namespace Brawler::Guns::Laser {

class LaserLine;

class LaserTurret : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  float timeShooting = 1;
  float timeRest = 2;
  engine::PrefabRef bulletPrefab;
  float lineForce = 5;
  engine::Ref<engine::Transform> shootPoint;

  // --- Run time ---
  engine::Ref<LaserLine> line;
  engine::Ref<engine::NetworkView> networkView;
  Matches::GameplayBools* gpBools = nullptr;
  /// Beams drawn on this device, and beams skipped for want of one.
  int beams = 0;
  int skipped = 0;

  template <class V>
  void Fields(V& v) {
    v("timeShooting", timeShooting);
    v("timeRest", timeRest);
    v("bulletPrefab", bulletPrefab);
    v("lineForce", lineForce);
    v("shootPoint", shootPoint);
  }

  void Construct(Matches::GameplayBools* bools) { gpBools = bools; }
  void Start() override;
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  /// Starts a rest (where the cycle runs).
  void Shoot();
  /// One beam on this device.
  void ShootMethod();

 private:
  engine::Routine ShootIE();
};

}  // namespace Brawler::Guns::Laser
