/*
 * Builds one running game for each test and takes down its process-wide state afterwards. The
 * constructor's order matters: the services folder is set before the module is created, and the
 * recording ad hooks replace the ones that the global controller connects. Tests then move game
 * time with Seconds or FramesUntil and read the outcome from the hook counters or, through Events,
 * from the analytics sink. The destructor resets the folder, the hooks, the network override and
 * the remote configuration's statics, which would otherwise leak into the next test.
 */
#pragma once
// An engine with the outside services for one test: a fresh data folder and services folder, the
// services module (analytics in memory, no ad panel, quick ad timings), the global controller, the
// analytics holder, online, and the ad hooks recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ServicesFolder.h"
#include "platform/services/ServicesModule.h"
#include "services/AdHooks.h"
#include "services/AnalyticsModuleManager.h"
#include "services/RemoteConfig.h"
#include "startup/GlobalController.h"

namespace Brawler::test {

class ServicesTest : public ::testing::Test {
 public:
  // Static and public, so that a derived test, or a free function beside it, can build its
  // settings before any fixture object exists.
  static engine::ServicesSettings QuietSettings() {
    engine::ServicesSettings settings;
    settings.analyticsFile.clear();
    settings.remoteConfig.source.clear();
    return settings;
  }

 protected:
  explicit ServicesTest(engine::ServicesSettings settings = QuietSettings()) {
    engine::ServicesFolder::Set(folder / "services");
    services = engine.AddModule<engine::ServicesModule>(std::move(settings));
    auto& ads = services->adNetwork().settings();
    ads.panel = false;
    ads.initSeconds = 0.1f;
    ads.defaults.loadSeconds = 0.5f;
    ads.defaults.showSeconds = 1.0f;
    // Null when the settings lead to another kind of sink. Events reads through this pointer
    // without a check, so it needs the memory sink.
    sink = dynamic_cast<engine::MemoryAnalyticsSink*>(services->analytics().sink());
    engine::NetworkReachability::SetOverride(true);
    RemoteConfig::fetched = false;
    RemoteConfig::AD_Source = 1;

    global = engine::GameObject::Create("Global")->AddComponent<GlobalController>();
    global->hasInet = true;
    // After the global controller, which connects the game's own hooks.
    AdHooks::enableInput = [this](bool on) { gate.push_back(on); };
    AdHooks::openNoInternet = [this] { ++noInternet; };
    AdHooks::adStarted = [this] { ++started; };
    AdHooks::adFinished = [this] { ++finished; };
    // A player who consented: analytics sends from its start.
    PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
    // Set before the analytics components are added below, so that they find the consent already
    // given.
    profile->gdpr = true;
    profile->winCountForAds = 5;
    auto* holderObject = engine::GameObject::Create("Analytics");
    holder = holderObject->AddComponent<AnalyticsModuleManager>();
    holder->attribution = holderObject->AddComponent<AttributionController>();
    holder->facebook = holderObject->AddComponent<AnalyticsModule::FacebookController>();
    holder->analytics = analytics = holderObject->AddComponent<AnalyticsController>();
  }
  ~ServicesTest() override {
    engine::ServicesFolder::Set("");
    AdHooks::Reset();
    engine::NetworkReachability::SetOverride(std::nullopt);
    RemoteConfig::fetched = false;
    RemoteConfig::AD_Source = 1;
  }

  // Rounds to the nearest whole frame: 0.26 s is 15.6 frames, and adding 0.5 before the cut gives
  // 16.
  void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5f), 1.0f / 60); }
  template <class Condition>
  bool FramesUntil(Condition condition, float seconds = 10) {
    // The limit is in game time, so 10 seconds means at most 600 frames. The condition is tested
    // before each frame and once more for the result, so it should have no side effects.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !condition(); ++i) engine.Frame(1.0f / 60);
    return condition();
  }

  /// The analytics events of one kind ("design", "ad", ...), oldest first.
  std::vector<nlohmann::ordered_json> Events(const std::string& kind) const {
    std::vector<nlohmann::ordered_json> found;
    for (const auto& e : sink->events)
      if (e.value("kind", "") == kind) found.push_back(e);
    return found;
  }
  std::vector<std::string> DesignTexts() const {
    std::vector<std::string> texts;
    for (const auto& e : Events("design")) texts.push_back(e["eventId"].get<std::string>());
    return texts;
  }

  // Declared before the engine and so destroyed after it: the folder still exists while the engine
  // and its modules shut down.
  TempDataFolder folder;
  engine::Engine engine;
  engine::ServicesModule* services = nullptr;
  engine::MemoryAnalyticsSink* sink = nullptr;
  GlobalController* global = nullptr;
  AnalyticsModuleManager* holder = nullptr;
  AnalyticsController* analytics = nullptr;
  std::vector<bool> gate;
  int noInternet = 0, started = 0, finished = 0;
};

}  // namespace Brawler::test
