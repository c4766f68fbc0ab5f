#include "services/ServicesComponents.h"

#include "platform/di/ComponentTypes.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/GDPR.h"
#include "services/InetChecker.h"
#include "services/RemoteConfig.h"

namespace Brawler {

void RegisterServicesComponents() {
  engine::RegisterComponent<GDPR>("GDPR");
  engine::RegisterComponent<RemoteConfig>("RemoteConfig");
  engine::RegisterComponent<InetChecker>("InetChecker");
  engine::RegisterComponent<AnalyticsModuleManager>("AnalyticsModuleManager");
  engine::RegisterComponent<AnalyticsController>("AnalyticsController");
}

}  // namespace Brawler
