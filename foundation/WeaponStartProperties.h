#pragma once

#include <optional>

namespace Brawler::Upgrades {

/// Where a weapon's base stats live: the values of the gun, its bullet's impact, the grenade's fuse,
/// the bullet's life and the crab projectile that the upgrades add to. Each block is the part of that
/// asset the upgrades read; an absent `bulletDestroy` means the weapon's bullets end by exploding.
struct WeaponStartProperties {
  struct GunObject {
    float halfSpreadAngle = 0;
    int shotsToCooldown = 0;
    float cooldownTime = 0;
    int burstAmount = 0;
    float bulletSpeed = 0;
    float fireRate = 0;
    template <class V>
    void Fields(V& v) {
      v("halfSpreadAngle", halfSpreadAngle);
      v("shotsToCooldown", shotsToCooldown);
      v("cooldownTime", cooldownTime);
      v("burstAmount", burstAmount);
      v("bulletSpeed", bulletSpeed);
      v("fireRate", fireRate);
    }
  };
  struct ImpactEffectsList {
    float damage = 0;
    template <class V>
    void Fields(V& v) {
      v("damage", damage);
    }
  };
  struct ExplosionCon {
    float timeToExplosion = 0;
    template <class V>
    void Fields(V& v) {
      v("timeToExplosion", timeToExplosion);
    }
  };
  struct BulletDestroy {
    float lifeTime = 0;
    template <class V>
    void Fields(V& v) {
      v("lifeTime", lifeTime);
    }
  };
  struct CrabController {
    float horSpeed = 0;
    template <class V>
    void Fields(V& v) {
      v("horSpeed", horSpeed);
    }
  };

  std::optional<GunObject> gunAsset;
  std::optional<ImpactEffectsList> bulletImpactAsset;
  std::optional<ExplosionCon> explosion;
  std::optional<BulletDestroy> bulletDestroy;
  std::optional<CrabController> crab;

  template <class V>
  void Fields(V& v) {
    v("gunAsset", gunAsset);
    v("bulletImpactAsset", bulletImpactAsset);
    v("explosion", explosion);
    v("bulletDestroy", bulletDestroy);
    v("crab", crab);
  }
};

}  // namespace Brawler::Upgrades
