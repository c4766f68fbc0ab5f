#pragma once
// The hero specials as the damage rule asks them. The hero-special component implements it and hands
// itself to its fighter's Health when it wakes.

namespace Brawler::HealthSystem {

/// The specials the damage rule knows by name.
enum class SpecialKind { None, Aquaman, Deadpool, PoisonIvy, Other };

class ISpecials {
 public:
  virtual ~ISpecials() = default;
  virtual SpecialKind Kind() const = 0;
  /// Lowers the damage while the Aquaman water shield is up; returns the damage that remains.
  virtual float AquaMan(float damageTaken) = 0;
  /// The Witcher shield exists and its collider is on.
  virtual bool WitcherShieldUp() const = 0;
  virtual bool IsRickTeleporting() const = 0;
  /// The Wonder Woman one-hit shield exists and its collider is on.
  virtual bool WonderShieldUp() const = 0;
  /// Switches the Wonder Woman shield off and forgets it.
  virtual void DisableWonderShield() = 0;
  /// Counts a hit toward the next Wonder Woman shield.
  virtual void WonderWomanShield() = 0;
  virtual bool RickTeleported() const = 0;
  virtual void SetRickTeleported(bool value) = 0;
  virtual void RickTeleport() = 0;
  /// An Aquaman water shield has been made in this round.
  virtual bool AquaManShieldMade() const = 0;
  virtual void SetAquaManShield() = 0;
  virtual void DisableWaterShield() = 0;
  /// Cancels the repeating "DeadpoolHeal" call.
  virtual void CancelDeadpoolHeal() = 0;
};

}  // namespace Brawler::HealthSystem
