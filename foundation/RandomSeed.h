#pragma once
// Seeds for the random draws that objects keep for themselves (bullet holes, guns, spawners, the
// match's draws of arenas, heroes and sudden death). A std::random_device asks the system for entropy
// each time one is made, which cost more than the rest of a pooled object's making; one is asked once
// per thread and the seeds come from it. A run given a seed (`--seed N`) draws every seed from that
// number instead, so that two headless runs with the same seed and input play the same match.
#include <cstdint>
#include <random>

namespace Brawler {

namespace Seeds {
inline std::mt19937& Stream() {
  thread_local std::mt19937 seeds{std::random_device{}()};
  return seeds;
}
}  // namespace Seeds

inline std::uint32_t RandomSeed() { return static_cast<std::uint32_t>(Seeds::Stream()()); }

/// Every seed drawn on this thread from now on comes from `seed`.
inline void SetRandomSeed(std::uint32_t seed) { Seeds::Stream().seed(seed); }

}  // namespace Brawler
