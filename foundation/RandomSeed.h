#pragma once
// Seeds for the random draws that objects keep for themselves (bullet holes, guns, spawners). A
// std::random_device asks the system for entropy each time one is made, which cost more than the
// rest of a pooled object's making; one is asked once per thread and the seeds come from it.
#include <cstdint>
#include <random>

namespace Brawler {

inline std::uint32_t RandomSeed() {
  thread_local std::mt19937 seeds{std::random_device{}()};
  return static_cast<std::uint32_t>(seeds());
}

}  // namespace Brawler
