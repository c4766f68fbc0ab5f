#pragma once
// A picked-up shield as the damage rule sees it. The shield pick-up implements it.

namespace Brawler::HealthSystem {

class Health;

class IShield {
 public:
  virtual ~IShield() = default;
  virtual bool IsHitPlaying() const = 0;
  virtual bool IsEndPlaying() const = 0;
  virtual void PlayHit() = 0;
  virtual void PlayEnd() = 0;
  /// Starts the shield on its holder for `workTime` seconds.
  virtual void ActivateShield(Health& holder, float workTime) = 0;
};

}  // namespace Brawler::HealthSystem
