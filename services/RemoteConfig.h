#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"

namespace Brawler {

/// Asks remote configuration once for its values and publishes the one the game uses, "AD_Source",
/// which picks the ad service. Must wake in the start scene: the ad front end waits for its answer.
class RemoteConfig : public engine::Component {
 public:
  /// 1 from process start; after the answer, the remote value (1 when the answer lacks it).
  static inline int AD_Source = 1;
  /// True once remote configuration has answered.
  static inline bool fetched = false;

  /// The answer's file in the data folder; until the outside-services layer answers for real, the
  /// fetch completes on the next frame with this file's "appConfig" object (or an empty one).
  static constexpr const char* AnswerFile = "RemoteConfig.json";

  void Start() override;
  void ApplyRemoteSettings(const nlohmann::ordered_json& appConfig);

 private:
  engine::Routine Fetch();
};

}  // namespace Brawler
