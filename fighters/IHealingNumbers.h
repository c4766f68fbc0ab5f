#pragma once
// The number shown by a pooled damage or heal effect. The effect's number component implements it.

namespace Brawler::HealthSystem {

class IHealingNumbers {
 public:
  virtual ~IHealingNumbers() = default;
  virtual void SetNumbers(int num) = 0;
};

}  // namespace Brawler::HealthSystem
