#include "app/Game.h"

#include "platform/core/Engine.h"

namespace Brawler {

void RegisterGame(engine::Engine& /*engine*/, const GameOptions& /*options*/) {}

std::string StartSceneName() { return "Start"; }

}  // namespace Brawler
