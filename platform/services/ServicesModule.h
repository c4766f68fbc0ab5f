#pragma once
// The outside services' module: it owns the event queue, the simulated ad network with its two
// surfaces, the simulated store, the analytics service and the remote configuration, and once per
// frame (at the start of the frame, on the main thread) advances their timers and transfers and
// drains the queue.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/FileTransfers.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/PlacementAdNetwork.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceEventQueue.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SimulatedStore.h"

namespace engine {

/// The cross-promotion's file server. The password is never in these settings: it comes from the
/// environment variable BRAWLER_PROMOTION_PASSWORD or from `passwordFile` in the services folder.
struct CrossPromotionSettings {
  std::string server;  // "ftp://host:port/"; empty fetches nothing
  std::string user;
  std::string appId;  // the folder of this game's files on the server
  std::string passwordFile = "promotion-password";
  float timeoutSeconds = 20;
  float stallSeconds = 5;
  int maxPictureKB = 4096;

  /// The account's password (empty when none is given).
  std::string Password() const;

  template <class V>
  void Fields(V& v) {
    v("server", server);
    v("user", user);
    v("appId", appId);
    v("passwordFile", passwordFile);
    v("timeoutSeconds", timeoutSeconds);
    v("stallSeconds", stallSeconds);
    v("maxPictureKB", maxPictureKB);
  }
};

struct ServicesSettings {
  RemoteConfigSettings remoteConfig;
  /// The simulated ad network's outcomes (a JSON file; a relative path is under the assets
  /// folder); empty keeps the built-in defaults (every ad fills and completes).
  std::string adNetwork;
  /// The analytics log in the services folder; empty keeps the events in memory.
  std::string analyticsFile = "analytics.jsonl";
  /// The record of local notifications in the services folder; empty records nothing.
  std::string notificationsFile = "notifications.jsonl";
  CrossPromotionSettings crossPromotion;
  /// The publisher's privacy-policy page that the consent panel's read button opens.
  std::string privacyPolicyUrl;
  /// The simulated store's products and outcomes (a JSON file, like adNetwork); empty: no products.
  std::string store;
  /// The store's ledger in the services folder; empty keeps none.
  std::string storeLedger = "store.jsonl";

  template <class V>
  void Fields(V& v) {
    v("remoteConfig", remoteConfig);
    v("adNetwork", adNetwork);
    v("analyticsFile", analyticsFile);
    v("notificationsFile", notificationsFile);
    v("crossPromotion", crossPromotion);
    v("privacyPolicyUrl", privacyPolicyUrl);
    v("store", store);
    v("storeLedger", storeLedger);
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
  /// The file server of the cross-promotion (read by each promotion button as it starts).
  CrossPromotionSettings& crossPromotion() { return settings_.crossPromotion; }
  ServiceEventQueue& events() { return events_; }
  SimulatedAdNetwork& adNetwork() { return adNetwork_; }
  SimulatedStore& store() { return store_; }
  MediationSdk& mediation() { return mediation_; }
  PlacementAdNetwork& placementAds() { return placementAds_; }
  AnalyticsService& analytics() { return analytics_; }
  RemoteConfigService& remoteConfig() { return remoteConfig_; }
  LocalNotifications& notifications() { return *notifications_; }
  FileTransfers& transfers() { return transfers_; }

 private:
  ServicesSettings settings_;
  // Declared first, so the queue outlives the services its pending events refer to.
  ServiceEventQueue events_;
  SimulatedAdNetwork adNetwork_;
  SimulatedStore store_;
  MediationSdk mediation_;
  PlacementAdNetwork placementAds_;
  AnalyticsService analytics_;
  RemoteConfigService remoteConfig_;
  std::unique_ptr<LocalNotifications> notifications_;
  FileTransfers transfers_;
};

}  // namespace engine
