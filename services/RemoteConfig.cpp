/*
 * Passes the answer of the platform's remote configuration service into two static values,
 * AD_Source and fetched, which outlive the component. Without the service an empty response takes
 * the same path one frame later, so code waiting for fetched is released either way.
 */
#include "services/RemoteConfig.h"

#include <cstdint>

#include "platform/core/Log.h"
#include "platform/services/ServicesModule.h"
#include "services/ServiceContext.h"

namespace Brawler {

void RemoteConfig::Awake() {
  engine::ServicesModule* module = ServiceContext::Module();
  if (!module) {
    engine::Log::Info("RemoteConfig: no remote configuration service; the defaults are used");
    StartCoroutine(Defaults());
    return;
  }
  engine::RemoteConfigService& service = module->remoteConfig();
  // The validator and the listener are set before the fetch, so an answer that arrives during the
  // call is already checked and heard.
  service.SetValidator(&RemoteConfig::Accepts);
  service.fetchCompleted.Add(&RemoteConfig::ApplyRemoteSettings);
  service.FetchConfigs();
}

engine::Routine RemoteConfig::Defaults() {
  co_await engine::NextFrame();
  ApplyRemoteSettings(engine::RemoteConfigResponse{});
}

// The range is tested on 64 bits before the value is narrowed: 3000000000 is an integer but does
// not fit an int, and 2.0 is refused as a floating-point number.
bool RemoteConfig::IsAdSource(const nlohmann::ordered_json& value) {
  return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
}

bool RemoteConfig::Accepts(const nlohmann::ordered_json& appConfig, std::string* error) {
  const auto it = appConfig.find("AD_Source");
  if (it != appConfig.end() && !IsAdSource(*it)) {
    if (error) *error = "\"AD_Source\" is not an integer";
    return false;
  }
  return true;
}

void RemoteConfig::ApplyRemoteSettings(const engine::RemoteConfigResponse& configResponse) {
  int value = 1;
  const auto& appConfig = configResponse.appConfig;
  if (appConfig.is_object()) {
    const auto it = appConfig.find("AD_Source");
    if (it != appConfig.end()) {
      if (IsAdSource(*it))
        value = static_cast<int>(it->get<int64_t>());
      else
        engine::Log::Warning("RemoteConfig: \"AD_Source\" is not an integer; 1 is used");
    }
  }
  // The value is stored before the flag is raised, because readers take fetched as the sign that
  // AD_Source is final.
  AD_Source = value;
  fetched = true;
  engine::Log::Info("RemoteConfig: AD_Source " + std::to_string(value) + " (" +
                    engine::ToString(configResponse.origin) + ")");
}

}  // namespace Brawler
