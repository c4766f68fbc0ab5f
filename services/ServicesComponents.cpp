/*
 * Ties the service component types to the text names under which the engine knows them, and adds
 * the services section to the run report in the same call. The names are plain literals,
 * independent of the class names: renaming a class leaves its registered name as it was, and
 * changing a literal means changing the data that uses it.
 */
#include "services/ServicesComponents.h"

#include "platform/di/ComponentTypes.h"
#include "services/AnalyticEvent.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/AttributionController.h"
#include "services/CrashReportInit.h"
#include "services/FacebookController.h"
#include "services/GDPR.h"
#include "services/InetChecker.h"
#include "services/NotificationWrapper.h"
#include "services/QuorrelNativeAdHolder.h"
#include "services/RemoteConfig.h"
#include "services/ServicesReport.h"
#include "services/SocialShare.h"

namespace Brawler {

void RegisterServicesComponents() {
  engine::RegisterComponent<GDPR>("GDPR");
  engine::RegisterComponent<RemoteConfig>("RemoteConfig");
  engine::RegisterComponent<InetChecker>("InetChecker");
  engine::RegisterComponent<AnalyticsModuleManager>("AnalyticsModuleManager");
  engine::RegisterComponent<AnalyticsController>("AnalyticsController");
  engine::RegisterComponent<AttributionController>("AttributionController");
  engine::RegisterComponent<AnalyticsModule::FacebookController>("FacebookController");
  engine::RegisterComponent<SocialShare>("SocialShare");
  engine::RegisterComponent<AnalyticEvent>("AnalyticEvent");
  engine::RegisterComponent<AnalyticEventLeagueFirstLevel>("AnalyticEventLeagueFirstLevel");
  engine::RegisterComponent<CrashReportInit>("CrashReportInit");
  engine::RegisterComponent<NotificationWrapper>("NotificationWrapper");
  engine::RegisterComponent<QuorrelNativeAdHolder>("QuorrelNativeAdHolder");
  // The strip's holder adds this component to its buttons from code, so data need not place it
  // there.
  engine::RegisterComponent<QuorrelNativeAdButtonCustomization>("QuorrelNativeAdButtonCustomization");
#ifndef NDEBUG
  // The tester exists only in builds without NDEBUG; in other builds its name is unknown to the
  // engine, so their data should not rely on it.
  engine::RegisterComponent<CrashReportTester>("CrashReportTester");
#endif
  ServicesReport::Register();
}

}  // namespace Brawler
