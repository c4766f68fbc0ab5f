#pragma once
// A worn shield bubble as the damage rule sees it. The bubbles (weapons/ShieldBubble.h) implement it.

namespace Brawler {
struct BoostData;
}
namespace Brawler::Upgrades {
struct ShieldUpgradeData;
}

namespace Brawler::HealthSystem {

class Health;

class IShield {
 public:
  virtual ~IShield() = default;
  virtual bool IsHitPlaying() const = 0;
  virtual bool IsEndPlaying() const = 0;
  virtual void PlayHit() = 0;
  virtual void PlayEnd() = 0;
  /// Starts the bubble on its holder for `workTime` seconds, with its kind's block of `data` and the
  /// holder side's upgrade record.
  virtual void ActivateShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, Health& holder,
                              float workTime) = 0;
};

}  // namespace Brawler::HealthSystem
