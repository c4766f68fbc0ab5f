#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/services/RemoteConfigService.h"

namespace Brawler {

/// Asks remote configuration once for its values and publishes the one the game uses, "AD_Source",
/// which picks the ad service. Must wake in the start scene: the ad front end waits for its answer.
class RemoteConfig : public engine::Component {
 public:
  /// 1 from process start; after the answer, the remote value (1 when the answer lacks it).
  static inline int AD_Source = 1;
  /// True once remote configuration has answered.
  static inline bool fetched = false;

  /// Subscribes to the service's answers and asks it for the values. The answer is taken even
  /// when it comes after the start scene (and this component) has gone. Without the platform's
  /// services (a bare engine) the default values are taken on the next frame.
  void Awake() override;
  /// Reads the integer "AD_Source" (default 1) of an answer, cached and default ones alike.
  static void ApplyRemoteSettings(const engine::RemoteConfigResponse& configResponse);
  /// Whether a value can be "AD_Source": an integer that fits an int.
  static bool IsAdSource(const nlohmann::ordered_json& value);
  /// Whether the game takes an answer's values: "AD_Source", when there, is an integer.
  static bool Accepts(const nlohmann::ordered_json& appConfig, std::string* error);

 private:
  engine::Routine Defaults();
};

}  // namespace Brawler
