#pragma once
// The outside services' module: it owns the event queue, the simulated ad network with its two
// surfaces, the analytics service and the remote configuration, and once per frame (at the start
// of the frame, on the main thread) advances their timers and transfers and drains the queue.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/PlacementAdNetwork.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceEventQueue.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace engine {

struct ServicesSettings {
  RemoteConfigSettings remoteConfig;
  /// The simulated ad network's outcomes (a JSON file; a relative path is under the assets
  /// folder); empty keeps the built-in defaults (every ad fills and completes).
  std::string adNetwork;
  /// The analytics log in the services folder; empty keeps the events in memory.
  std::string analyticsFile = "analytics.jsonl";

  template <class V>
  void Fields(V& v) {
    v("remoteConfig", remoteConfig);
    v("adNetwork", adNetwork);
    v("analyticsFile", analyticsFile);
  }
};

class ServicesModule : public EngineModule {
 public:
  explicit ServicesModule(ServicesSettings settings = {});
  ~ServicesModule() override;

  /// The module of the current engine, or null.
  static ServicesModule* Find();

  void OnFrameStart() override;

  const ServicesSettings& settings() const { return settings_; }
  ServiceEventQueue& events() { return events_; }
  SimulatedAdNetwork& adNetwork() { return adNetwork_; }
  MediationSdk& mediation() { return mediation_; }
  PlacementAdNetwork& placementAds() { return placementAds_; }
  AnalyticsService& analytics() { return analytics_; }
  RemoteConfigService& remoteConfig() { return remoteConfig_; }

 private:
  ServicesSettings settings_;
  // Declared first, so the queue outlives the services its pending events refer to.
  ServiceEventQueue events_;
  SimulatedAdNetwork adNetwork_;
  MediationSdk mediation_;
  PlacementAdNetwork placementAds_;
  AnalyticsService analytics_;
  RemoteConfigService remoteConfig_;
};

}  // namespace engine
