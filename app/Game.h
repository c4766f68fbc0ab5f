#pragma once
// The one way the game's engine is put together: the executable, the integration tests and the
// benchmarks all build their engine with RegisterGame, so they run the same modules with the same
// settings and the same registered types.
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace Brawler {

struct GameOptions {
  /// No window and no sound device: an off-screen surface and a fixed frame length.
  bool headless = false;
  /// Draw only the frames that are asked for (a headless run's screenshots) instead of every frame.
  bool drawOnlyWhenAsked = false;
  /// The window's (or off-screen picture's) size in pixels.
  int width = 1280;
  int height = 720;
  /// A session to start once the start scene has loaded the saved state (empty: none).
  std::string session;
  /// What the internet check reports; unset: the machine's network interfaces.
  std::optional<bool> online;
};

/// The physics settings asset: gravity, iterations, the layer names and the layer pairs that never
/// collide (a fighter's own parts).
inline constexpr const char* PhysicsSettingsAsset = "Settings/Physics.json";
/// The outside services' settings asset: remote configuration's source, the simulated ad
/// network's outcomes, the analytics file.
inline constexpr const char* ServicesSettingsAsset = "Settings/Services.json";
/// The drawing settings asset: the sorting layers, back to front.
inline constexpr const char* RenderSettingsAsset = "Settings/Render.json";

/// Builds the game's engine: adds the platform modules in the order a frame needs them (input,
/// physics with the physics settings asset, audio, drawing with the render settings asset, the
/// interface, the outside services with the services settings asset), and registers every
/// component type, template and report section of the engine and the game. Call it once, on a fresh engine, before the
/// first scene loads.
void RegisterGame(engine::Engine& engine, const GameOptions& options);

/// The scene a normal start begins with.
std::string StartSceneName();

/// A fresh engine started as `brawler --headless --session SESSION` starts it (offline): the game
/// registered, the start scene loaded and its first frame run. For tests and benchmarks.
void StartHeadlessSession(engine::Engine& engine, const std::string& session);

}  // namespace Brawler
