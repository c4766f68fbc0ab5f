/*
 * Turns one shared 32-bit state into whole numbers, fractions and disc points. Each draw advances
 * that state, so two devices agree only if they seed alike and then draw in the same order.
 */
#include "weapons/GunRandom.h"

#include <cmath>

namespace Brawler::Weapons {

void GunRandom::InitState(uint32_t seed) { state_ = seed * 2654435761u + 0x6D2B79F5u; }

uint32_t GunRandom::Next() {
  // A 32-bit mixing generator (splitmix-like): the same seed gives the same sequence everywhere.
  uint32_t z = (state_ += 0x6D2B79F5u);
  z = (z ^ (z >> 15)) * (z | 1u);
  z ^= z + (z ^ (z >> 7)) * (z | 61u);
  return z ^ (z >> 14);
}

int GunRandom::Range(int min, int max) {
  // An empty range returns min without using up a draw.
  if (max <= min) return min;
  const uint32_t span = static_cast<uint32_t>(max - min);
  return min + static_cast<int>(Next() % span);
}

float GunRandom::Range(float min, float max) {
  const float unit = static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);  // [0, 1)
  return min + (max - min) * unit;
}

engine::Vector2 GunRandom::InsideUnitCircle() {
  const float angle = Range(0.0f, 2.0f * 3.14159265f);
  // The root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, which encloses
  // a quarter of the disc.
  const float radius = std::sqrt(Range(0.0f, 1.0f));
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace Brawler::Weapons
