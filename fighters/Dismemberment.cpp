/*
 * Picks a joint count from the last damage; with 3 joints, a blow of 15 wants 4 and gets 3.
 */
#include "fighters/Dismemberment.h"

#include <algorithm>

namespace Brawler::HealthSystem {

int Dismemberment::JointsToBreak(float lastDamage, int jointCount) {
  int wanted = jointCount;
  if (lastDamage > 0 && lastDamage <= 10)
    wanted = 2;
  else if (lastDamage > 10 && lastDamage <= 20)
    wanted = 4;
  return std::clamp(wanted, 0, std::max(jointCount, 0));
}

}  // namespace Brawler::HealthSystem
