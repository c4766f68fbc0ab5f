#include "app/Game.h"

#include "fighters/FightersRegistration.h"
#include "foundation/FoundationComponents.h"
#include "platform/core/Engine.h"

namespace Brawler {

void RegisterGame(engine::Engine& /*engine*/, const GameOptions& /*options*/) {
  RegisterFoundationComponents();
  RegisterFighters();
}

std::string StartSceneName() { return "Start"; }

}  // namespace Brawler
