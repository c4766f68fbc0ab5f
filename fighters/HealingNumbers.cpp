/*
 * Turns an amount into sheet frames for two digit particle systems and, with freezeRot set, keeps
 * both unrotated.
 */
#include "fighters/HealingNumbers.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Brawler::HealthSystem {

void HealingNumbers::SetNumbers(int num) {
  // Only two digits can be shown, so 137 becomes 99 and a negative number 0.
  num = std::clamp(num, 0, 99);
  engine::ParticleSystem* tens = left.get();
  engine::ParticleSystem* units = right.get();
  if (tens) {
    tens->gameObject()->SetActive(num >= 10);
    if (num >= 10) tens->look().frame = engine::FloatRange{Frame(num / 10)};
  }
  // For 42 the tens get Frame(4) = 0.5 and the units Frame(2) = 0.3.
  if (units) units->look().frame = engine::FloatRange{Frame(num < 10 ? num : num % 10)};
}

void HealingNumbers::Update() {
  if (!freezeRot) return;
  // Upright on screen whatever the parent does.
  for (engine::ParticleSystem* digit : {left.get(), right.get()})
    if (digit) digit->transform()->setRotation(0);
}

}  // namespace Brawler::HealthSystem
