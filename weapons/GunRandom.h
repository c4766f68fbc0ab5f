#pragma once
// The seedable random generator of shots and drops. Both online players seed it with a shot's seed
// before drawing that shot's spreads, so they draw the same angles; the numbers come from a fixed
// algorithm (no library distribution), so every build draws alike.
#include <cstdint>

#include "platform/core/Math.h"

namespace Brawler::Weapons {

class GunRandom {
 public:
  static void InitState(uint32_t seed);
  /// A whole number in [min, max).
  static int Range(int min, int max);
  /// A number in [min, max].
  static float Range(float min, float max);
  /// A point in the unit disc.
  static engine::Vector2 InsideUnitCircle();

 private:
  static uint32_t Next();
  static inline uint32_t state_ = 0x9E3779B9u;
};

}  // namespace Brawler::Weapons
