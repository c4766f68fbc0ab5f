#include "foundation/TimeManager.h"

#include "foundation/GlobalController.h"

namespace Server::Time {

bool TimeManager::IsLoginIn() const {
  return Brawler::GlobalController::instance && Brawler::GlobalController::instance->hasInet;
}

}  // namespace Server::Time
