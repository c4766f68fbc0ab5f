#pragma once
// Remote configuration: fetches the game's configuration values from a local file or over HTTP,
// and keeps the last good answer of a server in the services folder. A fetch always completes:
// with the fresh values (origin remote), or, when the source cannot be read, times out or answers
// something that is not a configuration, with the last good copy (origin cached) or with no
// values (origin default). The HTTP transfer is advanced by Poll once per frame (never blocking) and the
// completion reaches fetchCompleted through the services' event queue.
//
// A configuration is a JSON object holding the object "appConfig" with the values by key.
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/services/ServiceEventQueue.h"

namespace engine {

enum class RemoteConfigOrigin { Default, Cached, Remote };

struct RemoteConfigResponse {
  RemoteConfigOrigin origin = RemoteConfigOrigin::Default;
  /// Why the fresh values were not used; empty for origin remote.
  std::string error;
  /// The values by key (an object, empty for origin default).
  nlohmann::ordered_json appConfig = nlohmann::ordered_json::object();
};

struct RemoteConfigSettings {
  /// "file:PATH" (a relative path is under the assets folder) or an "http://" / "https://" address.
  std::string source = "file:Settings/RemoteConfig.json";
  float timeoutSeconds = 5;
  /// The last good copy, in the services folder; empty keeps it in memory only.
  std::string cacheFile = "remote-config.json";
  std::size_t maxBodyBytes = 64 * 1024;

  template <class V>
  void Fields(V& v) {
    v("source", source);
    v("timeoutSeconds", timeoutSeconds);
    v("cacheFile", cacheFile);
  }
};

class RemoteConfigService {
 public:
  explicit RemoteConfigService(ServiceEventQueue& queue);
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  void SetSettings(RemoteConfigSettings settings);
  const RemoteConfigSettings& settings() const { return settings_; }

  Event<const RemoteConfigResponse&> fetchCompleted;

  /// Starts a fetch; while one runs, a second request joins it (one completion).
  void FetchConfigs();
  bool fetching() const { return pending_; }
  /// Advances the transfer; called once per frame by the services module.
  void Poll();

  /// The last good values, if any fetch (or the cache file) gave some.
  const std::optional<nlohmann::ordered_json>& lastGood() const { return lastGood_; }

  /// Reads a configuration text: the "appConfig" object, or nothing with the reason.
  static std::optional<nlohmann::ordered_json> ParseAnswer(const std::string& text, std::string* error);

  /// What the game accepts of a configuration; an answer it rejects is neither used nor kept as the
  /// last good copy. Unset, every configuration object is accepted.
  using Validator = std::function<bool(const nlohmann::ordered_json& appConfig, std::string* error)>;
  void SetValidator(Validator validator) { validator_ = std::move(validator); }
  /// The kept copy's text: compact, and never more than an answer may be.
  static std::optional<std::string> CacheText(const nlohmann::ordered_json& appConfig, std::size_t maxBytes);

 private:
  struct Transfer;
  void Finish(std::optional<std::string> body, std::string error, bool transferred = false);
  void LoadCache();
  void StoreCache(const nlohmann::ordered_json& appConfig);
  std::string CachePath() const;

  ServiceEventQueue& queue_;
  RemoteConfigSettings settings_;
  bool pending_ = false;
  bool cacheRead_ = false;
  std::unique_ptr<Transfer> transfer_;
  std::optional<nlohmann::ordered_json> lastGood_;
  Validator validator_;
  /// The answer's values when the text reads and the game accepts them.
  std::optional<nlohmann::ordered_json> Accepted(const std::string& text, std::string* error) const;
};

const char* ToString(RemoteConfigOrigin origin);

}  // namespace engine
