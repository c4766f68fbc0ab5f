#pragma once
// Jack Sparrow's special: after `jackStartDelay` seconds he shoots one of his own bullets at the
// nearest living opponent every `jackShootDelay` seconds. Online the fighter's owner draws the shot's
// start ("JackShoot") and every device fires its own copy.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"

namespace Brawler {
class GunPosition;
}
namespace Brawler::Targets {
class Target;
}

namespace Brawler::Weapons {

class CollisionEffectsController;
class SpecialsCon;

class JackBonus : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  float bulletScale = 0.65f;
  engine::Ref<GunPosition> gun;
  engine::Ref<engine::Transform> body;
  std::vector<engine::Ref<CollisionEffectsController>> bullets;
  /// Without bullets of its own the fighter makes `bulletCount` of this template when it starts.
  engine::PrefabRef bulletPrefab;
  int bulletCount = 3;
  engine::Ref<SpecialsCon> specials;
  bool isJack = false;
  float time = 0;
  engine::Ref<engine::NetworkView> pView;
  engine::Ref<Targets::Target> aimTarget;
  bool startShoot = false;
  /// Shots fired (for tests and the report).
  int shots = 0;

  template <class V>
  void Fields(V& v) {
    v("bulletScale", bulletScale);
    v("gun", gun);
    v("body", body);
    v("bullets", bullets);
    v("bulletPrefab", bulletPrefab);
    v("bulletCount", bulletCount);
  }

  void Start() override;
  void Update() override;
  /// "JackShoot", from the fighter's owner.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void StartShoot() { startShoot = true; }
  /// One shot from `spawnPoint` (inside the unit circle) around the body.
  void JackShoot(engine::Vector2 spawnPoint);

 private:
  unsigned draws_ = 7u;
};

}  // namespace Brawler::Weapons
