/*
 * Answers false until hasInet is filled in, since calling an empty std::function throws.
 */
#include "foundation/TimeManager.h"

namespace Server::Time {

bool TimeManager::IsLoginIn() const { return hasInet && hasInet(); }

}  // namespace Server::Time
