#pragma once
// The number of a pooled damage or heal effect: one particle system per digit, whose sheet holds the
// digits 0 to 9 in order. Numbers below 10 hide the tens digit.
#include "fighters/IHealingNumbers.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::HealthSystem {

class HealingNumbers : public engine::Component, public IHealingNumbers {
 public:
  engine::Ref<engine::ParticleSystem> left;   // the tens digit
  engine::Ref<engine::ParticleSystem> right;  // the units digit
  bool freezeRot = false;

  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("freezeRot", freezeRot);
  }

  void SetNumbers(int num) override;
  void Update() override;

  /// The sheet frame that shows a digit.
  static float Frame(int digit) { return static_cast<float>(digit + 1) / 10.0f; }
};

}  // namespace Brawler::HealthSystem
