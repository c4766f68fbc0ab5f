#include "app/Game.h"

#include "fighters/FightersRegistration.h"
#include "foundation/FoundationComponents.h"
#include "rewards/RewardsComponents.h"
#include "services/ServicesComponents.h"
#include "startup/StartupComponents.h"
#include "platform/core/Engine.h"

namespace Brawler {

void RegisterGame(engine::Engine& /*engine*/, const GameOptions& /*options*/) {
  RegisterFoundationComponents();
  RegisterFighters();
  RegisterRewardsComponents();
  RegisterServicesComponents();
  RegisterStartupComponents();
}

std::string StartSceneName() { return "Start"; }

}  // namespace Brawler
