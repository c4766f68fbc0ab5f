/*
 * Draws uniform random numbers for the roulette from one shared generator, which is made on first
 * use or replaced through `Set`.
 */
#include "rewards/RouletteRandom.h"

#include <cmath>

#include "foundation/RandomSeed.h"

namespace Brawler::Roulette {

namespace {
std::shared_ptr<IRouletteRandom>& Current() {
  // Built on the first call, so start-up order does not matter.
  static std::shared_ptr<IRouletteRandom> random;
  return random;
}
}  // namespace

float SeededRouletteRandom::Range(float min, float max) {
  // Written as a negation so that NaN bounds end here too.
  if (!(max > min)) return min;
  // Both ends included: 2^24 + 1 evenly spaced steps over the closed interval.
  constexpr std::uint32_t steps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> pick(0, steps);
  const double t = static_cast<double>(pick(generator)) / steps;
  return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

int SeededRouletteRandom::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The library includes both bounds, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
  return pick(generator);
}

IRouletteRandom& RouletteRandom::Get() {
  auto& random = Current();
  if (!random) random = std::make_shared<SeededRouletteRandom>(RandomSeed());
  return *random;
}

void RouletteRandom::Set(std::shared_ptr<IRouletteRandom> random) { Current() = std::move(random); }

}  // namespace Brawler::Roulette
