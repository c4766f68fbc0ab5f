#pragma once
// The impact asset of a projectile or trap kind ("Weapons/Impacts/<name>.json"): the damage of one
// hit, the push a killing hit gives, the effects on walls, bodies and obstacles, and which sound
// table applies.
#include <memory>
#include <string>

#include "foundation/TrapsType.h"
#include "foundation/WeaponType.h"
#include "platform/core/ComponentRegistry.h"

namespace Brawler::Weapons {

enum class DamagebleType : int { Gun = 0, Turret = 1, Traps = 2 };

struct ImpactEffectsList {
  float damage = 10;
  float deathForce = 20;
  engine::PrefabRef wallImpact;
  bool makeWallChild = false;
  bool wallImpactRotate = true;
  engine::PrefabRef bodyImpact;
  bool makeBodyChild = false;
  bool bodyImpactRotate = true;
  bool flipBodyImpactEffect = false;
  engine::PrefabRef obstacleImpact;
  bool makeObstacleChild = false;
  bool obstacleImpactRotate = true;
  DamagebleType damagebleType = DamagebleType::Gun;
  WeaponType type = WeaponType::None;
  TrapsType trapsType = TrapsType::None;
  bool playAudio = true;

  template <class V>
  void Fields(V& v) {
    v("damage", damage);
    v("deathForce", deathForce);
    v("wallImpact", wallImpact);
    v("makeWallChild", makeWallChild);
    v("wallImpactRotate", wallImpactRotate);
    v("bodyImpact", bodyImpact);
    v("makeBodyChild", makeBodyChild);
    v("bodyImpactRotate", bodyImpactRotate);
    v("flipBodyImpactEffect", flipBodyImpactEffect);
    v("obstacleImpact", obstacleImpact);
    v("makeObstacleChild", makeObstacleChild);
    v("obstacleImpactRotate", obstacleImpactRotate);
    v("damagebleType", damagebleType);
    v("type", type);
    v("trapsType", trapsType);
    v("playAudio", playAudio);
  }

  /// The asset of that name, or null (with a log line).
  static std::shared_ptr<const ImpactEffectsList> Get(const std::string& name);
};

}  // namespace Brawler::Weapons
