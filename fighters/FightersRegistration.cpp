#include "fighters/FightersRegistration.h"

#include "fighters/Health.h"
#include "fighters/Target.h"
#include "platform/di/ComponentTypes.h"

namespace Brawler {

void RegisterFighters() {
  engine::RegisterComponent<HealthSystem::Health>("Health");
  engine::RegisterComponent<Targets::Target>("Target");
}

}  // namespace Brawler
