#pragma once
// The game's entry into the executable: what it registers before the first frame, and the scene it
// starts at.
#include <string>

namespace engine {
class Engine;
}

namespace Brawler {

struct GameOptions {
  bool headless = false;
};

/// Registers the game's component types, scenes and templates, and adds its engine modules.
void RegisterGame(engine::Engine& engine, const GameOptions& options);

/// The scene a normal start begins with.
std::string StartSceneName();

}  // namespace Brawler
