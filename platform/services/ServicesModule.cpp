#include "platform/services/ServicesModule.h"

#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/services/ServicesFolder.h"

namespace engine {

ServicesModule::ServicesModule(ServicesSettings settings)
    : settings_(std::move(settings)),
      adNetwork_(events_),
      mediation_(adNetwork_),
      placementAds_(adNetwork_),
      remoteConfig_(events_) {
  remoteConfig_.SetSettings(settings_.remoteConfig);
  if (!settings_.adNetwork.empty()) {
    std::string path = settings_.adNetwork;
    if (std::filesystem::path(path).is_relative()) path = Assets::Path(path);
    std::string error;
    if (!adNetwork_.LoadSettingsFile(path, &error))
      Log::Warning("ad network: " + error + "; every ad fills and completes");
  }
  // The file and its folder are made with the first event.
  const std::string folder = ServicesFolder::Path();
  if (!settings_.analyticsFile.empty() && !folder.empty()) {
    analytics_.SetSink(std::make_shared<JsonLinesAnalyticsSink>(folder + "/" + settings_.analyticsFile));
  } else {
    if (!settings_.analyticsFile.empty()) Log::Warning("analytics: no services folder; events are kept in memory");
    analytics_.SetSink(std::make_shared<MemoryAnalyticsSink>());
  }
}

ServicesModule::~ServicesModule() { events_.Clear(); }

ServicesModule* ServicesModule::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<ServicesModule>() : nullptr;
}

void ServicesModule::OnFrameStart() {
  adNetwork_.Tick(Time::unscaledDeltaTime());
  remoteConfig_.Poll();
  events_.Drain();
}

}  // namespace engine
