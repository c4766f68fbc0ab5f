#pragma once
// What a fighter's gun holder needs of the gun in its hands: its kind, whether it is resting between
// shots, the knocked-loose state and its aim line. The weapons' gun controller implements it.
#include "foundation/WeaponType.h"

namespace Brawler {

class GunPosition;

class IHeldGun {
 public:
  virtual ~IHeldGun() = default;
  virtual WeaponType Kind() const = 0;
  /// The gun is between shots or resting after a burst.
  virtual bool IsShootCooldown() const = 0;
  /// A punch (or the two-player fix, `release`) knocked the gun out of its holder's hands.
  virtual void SetAfterPunchState(bool release) = 0;
  /// Shows or hides the gun's aim line.
  virtual void SetAim(bool active) = 0;
  /// The fighter holding the gun, or null while it lies free.
  virtual GunPosition* Holder() const = 0;
  /// The gun's networked view id, 0 without one.
  virtual int GunViewId() const = 0;
};

}  // namespace Brawler
