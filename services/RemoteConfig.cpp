#include "services/RemoteConfig.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/os/DataFolder.h"

namespace Brawler {

void RemoteConfig::Start() { StartCoroutine(Fetch()); }

engine::Routine RemoteConfig::Fetch() {
  co_await engine::NextFrame();
  nlohmann::ordered_json appConfig = nlohmann::ordered_json::object();
  const std::string path = engine::DataFolder::Path() + "/" + AnswerFile;
  if (const auto text = engine::ReadWholeFile(path)) {
    const auto answer = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (answer.is_object() && answer.contains("appConfig") && answer["appConfig"].is_object())
      appConfig = answer["appConfig"];
    else
      engine::Log::Warning("RemoteConfig: " + path + " is not a remote configuration answer; defaults are used");
  }
  ApplyRemoteSettings(appConfig);
}

void RemoteConfig::ApplyRemoteSettings(const nlohmann::ordered_json& appConfig) {
  int value = 1;
  if (appConfig.is_object()) {
    const auto it = appConfig.find("AD_Source");
    if (it != appConfig.end() && it->is_number_integer()) {
      const auto v = it->get<int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) value = static_cast<int>(v);
    }
  }
  AD_Source = value;
  fetched = true;
}

}  // namespace Brawler
