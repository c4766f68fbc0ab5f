#pragma once
// The data asset of a gun kind ("Weapons/Guns/<name>.json"): its firing mode, projectile and
// tuning. Loaded once per name and shared by every gun of that kind.
#include <memory>
#include <string>

#include "foundation/WeaponType.h"
#include "platform/core/ComponentRegistry.h"

namespace Brawler::Weapons {

struct GunObject {
  /// `noCooldown`: each shot is one volley; `hasCooldown`: each trigger pull fires a burst, then the gun rests.
  enum class type : int { noCooldown = 0, hasCooldown = 1 };
  /// `bullet`: a flying body; `line`: a beam drawn at once.
  enum class btype : int { bullet = 0, line = 1 };

  float halfSpreadAngle = 0;
  float aimLength = 3;
  WeaponType weaponType = WeaponType::None;
  type shootType = type::noCooldown;
  int shotsToCooldown = 1;
  float cooldownTime = 0;
  float shootDelayTime = 0;
  int burstAmount = 1;
  engine::PrefabRef bullet;
  btype bulletType = btype::bullet;
  float bulletSpeed = 10;
  float fireRate = 0.3f;
  float lineForce = 0;
  engine::PrefabRef shellPrefab;

  template <class V>
  void Fields(V& v) {
    v("halfSpreadAngle", halfSpreadAngle);
    v("aimLength", aimLength);
    v("weaponType", weaponType);
    v("shootType", shootType);
    v("shotsToCooldown", shotsToCooldown);
    v("cooldownTime", cooldownTime);
    v("shootDelayTime", shootDelayTime);
    v("burstAmount", burstAmount);
    v("bullet", bullet);
    v("bulletType", bulletType);
    v("bulletSpeed", bulletSpeed);
    v("fireRate", fireRate);
    v("lineForce", lineForce);
    v("shellPrefab", shellPrefab);
  }

  /// The asset of that name, or null (with a log line) when it is missing or unreadable.
  static std::shared_ptr<const GunObject> Get(const std::string& name);
};

}  // namespace Brawler::Weapons
