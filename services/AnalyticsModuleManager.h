#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/AnalyticsController.h"
#include "services/AttributionController.h"
#include "services/FacebookController.h"

namespace Brawler {

/// The persistent holder of the analytics controllers; every analytics call goes through
/// `instance()->analytics` and is skipped when either is absent.
class AnalyticsModuleManager : public engine::Component {
 public:
  engine::Ref<AttributionController> attribution;
  engine::Ref<AnalyticsModule::FacebookController> facebook;
  engine::Ref<AnalyticsController> analytics;

  /// The stored holder, else the first one found in the loaded scenes; null when there is none.
  static AnalyticsModuleManager* instance();
  /// The analytics controller, or null when there is no holder or it has none.
  static AnalyticsController* Analytics();

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("attribution", attribution);
    v("facebook", facebook);
    v("analytics", analytics);
  }

 private:
  static inline AnalyticsModuleManager* stored = nullptr;
};

}  // namespace Brawler
