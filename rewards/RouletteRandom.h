#pragma once
// The one source of every random draw of the roulette (the group and prize draws, the wheel's other
// cards). Tests put a seeded or scripted generator in its place.
#include <cstdint>
#include <memory>
#include <random>

namespace Brawler::Roulette {

class IRouletteRandom {
 public:
  virtual ~IRouletteRandom() = default;
  /// A uniform float in [min, max], both ends included.
  virtual float Range(float min, float max) = 0;
  /// A uniform integer in [min, maxExclusive); min when the range is empty.
  virtual int Range(int min, int maxExclusive) = 0;
};

/// A Mersenne twister from a seed.
class SeededRouletteRandom : public IRouletteRandom {
 public:
  explicit SeededRouletteRandom(std::uint32_t seed) : generator(seed) {}
  float Range(float min, float max) override;
  int Range(int min, int maxExclusive) override;

 private:
  std::mt19937 generator;
};

struct RouletteRandom {
  /// The generator in use (seeded from the system on first use unless one was set).
  static IRouletteRandom& Get();
  /// Puts `random` in place (null goes back to a system-seeded one).
  static void Set(std::shared_ptr<IRouletteRandom> random);
};

}  // namespace Brawler::Roulette
