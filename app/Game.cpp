/*
 * Assembles the engine for a run: RegisterGame adds the platform modules, gives them their
 * settings from the options and from JSON assets, then registers the component types of the game's
 * layers. The asset readers treat a missing file as normal and a broken one as a logged error, and
 * neither stops the start. A session named in the options is arranged last, as an object that
 * waits for the start scene. StartHeadlessSession wraps the same path for an offline run and goes
 * on to load the start scene and run one frame.
 */
#include "app/Game.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLineSession.h"
#include "bots/BotsRegistration.h"
#include "fighters/FightersRegistration.h"
#include "foundation/FoundationComponents.h"
#include "foundation/SavePoints.h"
#include "hazards/HazardsRegistration.h"
#include "match/MatchRegistration.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/Scene.h"
#include "platform/input/InputModule.h"
#include "platform/net/NetworkModule.h"
#include "platform/os/Links.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderModule.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiModule.h"
#include "progression/ProgressionComponents.h"
#include "rewards/RewardsComponents.h"
#include "screens/ScreensComponents.h"
#include "services/ServicesComponents.h"
#include "startup/StartupComponents.h"
#include "tutorial/TutorialRegistration.h"
#include "ui/UiComponents.h"
#include "weapons/WeaponsRegistration.h"

namespace Brawler {

namespace {

// The drawing settings the game's data gives: the sorting layers, back to front.
struct RenderData {
  std::vector<std::string> sortingLayers;
  // Ties the JSON key to the member it fills; a further drawing setting needs its own line here to
  // be read.
  template <class V>
  void Fields(V& v) {
    v("sortingLayers", sortingLayers);
  }
};

// Hands the sorting layers to the render module only when the whole asset was read; a missing,
// broken or mismatched asset leaves the module's layers as they were.
void ApplyRenderData(engine::RenderModule& render) {
  auto text = engine::Assets::ReadText(RenderSettingsAsset);
  if (!text) return;
  RenderData data;
  std::string error;
  // The last argument turns exceptions off, so broken text comes back as a discarded value, which
  // has to be tested before anything is read from it.
  auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (json.is_discarded() || !engine::TryPopulateFromJson(data, json, &error)) {
    // A syntax error never reaches the populate call, so the error text is still empty and the
    // message falls back to "broken JSON".
    engine::Log::Error(std::string(RenderSettingsAsset) +
                       " could not be read: " + (error.empty() ? "broken JSON" : error));
    return;
  }
  render.SetSortingLayers(data.sortingLayers);
}

// Unlike the render data, the settings object is returned on every path, because the services
// module is added whether or not the asset could be read. Without the asset it holds the values it
// was constructed with.
engine::ServicesSettings LoadServicesSettings() {
  engine::ServicesSettings settings;
  auto text = engine::Assets::ReadText(ServicesSettingsAsset);
  if (!text) return settings;
  auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  std::string error;
  if (json.is_discarded() || !engine::TryPopulateFromJson(settings, json, &error))
    engine::Log::Error(std::string(ServicesSettingsAsset) +
                       " could not be read: " + (error.empty() ? "broken JSON" : error));
  return settings;
}

}  // namespace

void RegisterGame(engine::Engine& engine, const GameOptions& options) {
  engine.setHeadless(options.headless);
  engine::Links::SetHeadless(options.headless);  // a headless run records links instead of opening them

  // The platform modules, in the order the frame needs them: input first, drawing last.
  engine.AddModule<engine::InputModule>();
  auto* physics = engine.AddModule<engine::PhysicsWorld>();
  // The asset is optional: without it the physics module keeps the settings it was created with.
  if (engine::Assets::Exists(PhysicsSettingsAsset)) physics->LoadSettings(PhysicsSettingsAsset);
  engine::RegisterPhysicsComponents();
  engine.AddModule<engine::AudioModule>(engine::AudioSettings{});
  engine::RegisterAudioComponents();
  engine::RenderSettings renderSettings;
  renderSettings.headless = options.headless;
  renderSettings.width = options.width;
  renderSettings.height = options.height;
  renderSettings.drawOnlyWhenAsked = options.drawOnlyWhenAsked;
  // The size and headless flags must be filled in before this line, since the module receives them
  // as it is added; the sorting layers follow as soon as it exists.
  ApplyRenderData(*engine.AddModule<engine::RenderModule>(renderSettings));
  engine::RegisterRenderComponents();
  engine.AddModule<engine::UiModule>();  // the interface steps its tweens and draws over the world
  engine::RegisterUiComponents();
  engine.AddModule<engine::NetworkModule>();  // the room service; it connects only when a match asks
  engine::NetworkReachability::SetOverride(options.online);
  engine.AddModule<engine::ServicesModule>(LoadServicesSettings());  // ads, analytics, remote configuration
  engine.AddModule<SavePoints>();  // saves inside a round wait for its end (docs/architecture.md)

  // The game, bottom layer first.
  RegisterFoundationComponents();
  RegisterFighters();
  RegisterMatch();
  RegisterBots();
  Weapons::RegisterWeapons();
  Hazards::RegisterHazards();
  Tutorial::RegisterTutorial();
  RegisterProgressionComponents();
  RegisterRewardsComponents();
  RegisterServicesComponents();
  RegisterUiComponents();
  RegisterScreensComponents();
  RegisterStartupComponents();
  // The reason for a refused name is not asked for here, so an unknown session arranges nothing
  // and the engine starts as it would without one. Callers that want the message parse the name
  // beforehand, as ParseOptions does. Arranging creates an object with a component, so it comes
  // after the registrations.
  if (!options.session.empty())
    if (auto type = CommandLineSession::Parse(options.session, nullptr)) CommandLineSession::Arrange(*type);
}

std::string StartSceneName() { return "Start"; }

// Expects an engine that has not been through RegisterGame yet, as this call does that itself. An
// unknown session name gives no error, only a run without a session.
void StartHeadlessSession(engine::Engine& engine, const std::string& session) {
  GameOptions options;
  options.headless = true;
  options.drawOnlyWhenAsked = true;
  options.session = session;
  options.online = false;
  RegisterGame(engine, options);
  engine::SceneManager::LoadScene(StartSceneName());
  // A zero-length frame lets the engine take up the requested scene without advancing game time.
  engine.Frame(0.0f);
}

}  // namespace Brawler
