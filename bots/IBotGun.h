#pragma once
// What a bot needs to know of a gun lying on the level or held: its kind, its bullet's damage,
// its fire rate and whether it can shoot again. The guns implement it.
#include "foundation/WeaponType.h"

namespace Brawler::ArtificialIntelligence {

class IBotGun {
 public:
  virtual ~IBotGun() = default;
  virtual WeaponType GetWeaponType() const = 0;
  /// The damage of the gun's bullet.
  virtual float BulletDamage() const = 0;
  /// Seconds between shots.
  virtual float FireRate() const = 0;
  /// The gun may fire again (a laser's charge is back).
  virtual bool CanShoot() const = 0;
};

}  // namespace Brawler::ArtificialIntelligence
