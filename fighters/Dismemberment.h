#pragma once
// How many joints a killing blow breaks, and which: the fighter's joints are shuffled and the first
// that many are switched off.
#include <random>
#include <utility>
#include <vector>

namespace Brawler::HealthSystem {

class Dismemberment {
 public:
  /// 2 joints for a blow above 0 up to 10, 4 above 10 up to 20, every joint otherwise; never more
  /// than the fighter has.
  static int JointsToBreak(float lastDamage, int jointCount);

  /// Shuffles in place: each entry i swaps with a random entry from i to the last.
  template <class T, class Random>
  static void Shuffle(std::vector<T>& items, Random& random) {
    for (size_t i = 0; i + 1 < items.size(); ++i) {
      std::uniform_int_distribution<size_t> pick(i, items.size() - 1);
      std::swap(items[i], items[pick(random)]);
    }
  }
};

}  // namespace Brawler::HealthSystem
